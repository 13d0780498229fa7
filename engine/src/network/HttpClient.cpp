// The HTTP client: requests are copied into plain jobs on the main thread, the
// worker runs their transfers side by side with libcurl's multi interface
// without touching any engine object, and the main thread turns finished jobs
// into responses and runs the callbacks.
#include "network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Services.h"

namespace cc {
namespace network {

void HttpRequest::setRequestData(const char* data, size_t length) {
    if (data && length)
        _data.assign(data, data + length);
    else
        _data.clear();
}

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) {
    if (_request) _request->retain();
}

HttpResponse::~HttpResponse() {
    if (_request) _request->release();
}

struct HttpClient::Job {
    HttpRequest* request = nullptr;  // retained; touched on the main thread only
    unsigned int frame = 0;
    // Copied at send time for the worker; not changed after.
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<char> data;
    std::vector<std::string> headers;
    std::string refusal;  // set when the request is failed without a transfer
    int connectTimeout = 30;
    int readTimeout = 60;
    // Under the client's mutex.
    bool started = false;    // taken by the worker
    bool cancelled = false;  // dropped by cancel; the worker stops its transfer
    bool done = false;
    // Filled by the worker when it marks the job done.
    bool succeed = false;
    long code = 0;
    std::vector<char> body;
    std::vector<char> header;
    std::string error;
};

namespace {

HttpClient* g_client = nullptr;

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

struct Sink {
    std::vector<char> bytes;
    bool overflow = false;
};

size_t appendCapped(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->bytes.size() + n > HttpClient::kMaxResponseBytes) {
        sink->overflow = true;
        return 0;  // cuts the transfer
    }
    sink->bytes.insert(sink->bytes.end(), data, data + n);
    return n;
}

// One running transfer, owned by the worker. It keeps the job alive, so the
// request fields libcurl points into stay valid until the handle is gone.
struct Transfer {
    std::shared_ptr<HttpClient::Job> job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Sink body, header;
    char errorText[CURL_ERROR_SIZE] = {0};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// Sets up the transfer of a job; false (with the job's error) when libcurl cannot.
bool setUp(Transfer& t, std::string& error) {
    const HttpClient::Job& job = *t.job;
    t.easy = curl_easy_init();
    if (!t.easy) {
        error = "cannot start a transfer";
        return false;
    }
    CURL* curl = t.easy;
    for (const std::string& line : job.headers) t.headers = curl_slist_append(t.headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(job.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(job.readTimeout));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendCapped);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendCapped);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t.header);
    if (t.headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, t.headers);
    switch (job.type) {
        case HttpRequest::Type::POST:
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(job.data.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.data.data());
            break;
        case HttpRequest::Type::PUT:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(job.data.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.data.data());
            break;
        case HttpRequest::Type::DELETE: curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
        default: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
    }
    return true;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_client) g_client = new HttpClient();
    return g_client;
}

void HttpClient::destroyInstance() {
    delete g_client;
    g_client = nullptr;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    _worker = std::thread([this] { workerLoop(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_multi) curl_multi_wakeup(static_cast<CURLM*>(_multi));
    if (_worker.joinable()) _worker.join();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
    if (_scheduler) {
        Scheduler* scheduler = Services::getScheduler();
        if (scheduler == _scheduler) scheduler->unscheduleUpdate(this);
    }
    for (auto& job : _jobs) job->request->release();
    _jobs.clear();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    if (seconds > 0) _connectTimeout = seconds;
}

void HttpClient::setTimeoutForRead(int seconds) {
    if (seconds > 0) _readTimeout = seconds;
}

void HttpClient::send(HttpRequest* request) { enqueue(request); }
void HttpClient::sendImmediate(HttpRequest* request) { enqueue(request); }

void HttpClient::enqueue(HttpRequest* request) {
    if (!request) {
        log("HttpClient: refused, null request");
        return;
    }
    auto job = std::make_shared<Job>();
    job->request = request;
    request->retain();
    job->frame = Services::getTotalFrames();
    job->type = request->getRequestType();
    job->url = request->getUrl();
    job->data = request->getRequestData();
    job->connectTimeout = _connectTimeout;
    job->readTimeout = _readTimeout;
    for (const std::string& line : request->getHeaders()) {
        if (line.find_first_of("\r\n") != std::string::npos) {
            log("HttpClient: dropped a header line holding CR or LF");
            continue;
        }
        job->headers.push_back(line);
    }
    if (!startsWithNoCase(job->url, "http://") && !startsWithNoCase(job->url, "https://"))
        job->refusal = "only http and https URLs are fetched";
    else if (job->type == HttpRequest::Type::UNKNOWN)
        job->refusal = "unsupported request type";
    if (!job->refusal.empty()) log("HttpClient: refused '%s': %s", job->url.c_str(), job->refusal.c_str());
    ensureScheduled();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(job);
    }
    _changed.notify_all();
    if (_multi) curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

bool HttpClient::cancel(HttpRequest* request) {
    if (!request) return false;
    std::vector<std::shared_ptr<Job>> dropped;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (auto it = _jobs.begin(); it != _jobs.end();) {
            if ((*it)->request == request) {
                (*it)->cancelled = true;
                dropped.push_back(*it);
                it = _jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (dropped.empty()) return false;
    _changed.notify_all();
    if (_multi) curl_multi_wakeup(static_cast<CURLM*>(_multi));
    for (auto& job : dropped) job->request->release();
    return true;
}

void HttpClient::ensureScheduled() {
    Scheduler* scheduler = Services::getScheduler();
    if (!scheduler) return;
    if (scheduler == _scheduler && scheduler->hasUpdate(this)) return;
    _scheduler = scheduler;
    scheduler->schedulePerFrame([this](float) { dispatchResponses(); }, this, -1000, false);
}

// The worker: starts the jobs in send order while places are free, drives the
// running transfers with libcurl's multi interface, marks each job done as its
// transfer ends and drops the transfers of cancelled jobs. It touches no engine
// object.
void HttpClient::workerLoop() {
    auto* multi = static_cast<CURLM*>(_multi);
    std::vector<std::unique_ptr<Transfer>> running;
    auto finish = [this](const std::shared_ptr<Job>& job, bool succeed, long code, std::vector<char> body,
                         std::vector<char> header, std::string error) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            job->succeed = succeed;
            job->code = code;
            job->body = std::move(body);
            job->header = std::move(header);
            job->error = std::move(error);
            job->done = true;
        }
        _changed.notify_all();
    };
    auto drop = [&](size_t i) {
        curl_multi_remove_handle(multi, running[i]->easy);
        running.erase(running.begin() + long(i));
    };
    for (;;) {
        std::vector<std::shared_ptr<Job>> starting, refused;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            if (running.empty()) {
                _changed.wait(lock, [this] {
                    return _stopping || std::any_of(_jobs.begin(), _jobs.end(),
                                                    [](const std::shared_ptr<Job>& j) { return !j->started; });
                });
            }
            if (_stopping) break;
            for (size_t i = running.size(); i-- > 0;)
                if (running[i]->job->cancelled) drop(i);
            for (auto& j : _jobs) {
                if (j->started) continue;
                if (!j->refusal.empty()) {
                    j->started = true;
                    refused.push_back(j);
                } else if (running.size() + starting.size() < kMaxTransfers) {
                    j->started = true;
                    starting.push_back(j);
                }
            }
        }
        for (auto& j : refused) finish(j, false, 0, {}, {}, j->refusal);
        for (auto& j : starting) {
            auto t = std::make_unique<Transfer>();
            t->job = j;
            std::string error;
            if (!setUp(*t, error) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                finish(j, false, 0, {}, {}, error.empty() ? "cannot start a transfer" : error);
                continue;
            }
            running.push_back(std::move(t));
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _running = running.size();
        }
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](const std::unique_ptr<Transfer>& t) { return t->easy == msg->easy_handle; });
            if (it == running.end()) continue;
            Transfer& t = **it;
            CURLcode result = msg->data.result;
            long code = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
            bool succeed = result == CURLE_OK;
            std::string error;
            if (t.body.overflow || t.header.overflow)
                error = "response larger than " + std::to_string(kMaxResponseBytes) + " bytes";
            else if (!succeed)
                error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
            if (!succeed) t.body.bytes.clear();
            finish(t.job, succeed, code, std::move(t.body.bytes), std::move(t.header.bytes), std::move(error));
            drop(size_t(it - running.begin()));
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _running = running.size();
        }
        // Sleeps until a socket is ready, a timeout of libcurl's is due, or the
        // main thread wakes it (a new job, a cancel, the client stopping).
        if (!running.empty()) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    while (!running.empty()) drop(running.size() - 1);
}

void HttpClient::dispatchResponses() {
    unsigned int frame = Services::getTotalFrames();
    bool wait = Services::getFixedDeltaTime() > 0.f;
    std::vector<std::shared_ptr<Job>> due;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        auto sentBefore = [frame](const std::shared_ptr<Job>& j) { return j->frame < frame; };
        if (wait) {
            // Fixed step: the frame waits for the transfers sent before it,
            // bounded by their timeouts.
            _changed.wait(lock, [&] {
                return _stopping || std::all_of(_jobs.begin(), _jobs.end(), [&](const std::shared_ptr<Job>& j) {
                           return !sentBefore(j) || j->done;
                       });
            });
            if (_stopping) return;
        }
        for (auto& j : _jobs)
            if (sentBefore(j) && j->done) due.push_back(j);
    }
    // In send order; a callback may cancel a response due later in this loop.
    for (auto& job : due) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (job->cancelled) continue;
            _jobs.erase(std::find(_jobs.begin(), _jobs.end(), job));
        }
        auto* response = new HttpResponse(job->request);
        response->setSucceed(job->succeed);
        response->setResponseCode(job->code);
        response->setResponseData(std::move(job->body));
        response->setResponseHeader(std::move(job->header));
        response->setErrorBuffer(job->error);
        ccHttpRequestCallback callback = job->request->getCallback();
        if (callback) callback(this, response);
        response->release();
        job->request->release();
    }
}

size_t HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _jobs.size();
}

size_t HttpClient::runningCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _running;
}

}  // namespace network
}  // namespace cc
