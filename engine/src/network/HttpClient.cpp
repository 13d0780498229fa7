// The HTTP client: requests are copied into plain jobs on the main thread, the
// worker performs them with libcurl without touching any engine object, and the
// main thread turns finished jobs into responses and runs the callbacks.
#include "network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"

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
    // Copied at send time for the worker.
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<char> data;
    std::vector<std::string> headers;
    std::string refusal;  // set when the request is failed without a transfer
    int connectTimeout = 30;
    int readTimeout = 60;
    // Filled by the worker.
    bool done = false;
    bool succeed = false;
    long code = 0;
    std::vector<char> body;
    std::vector<char> header;
    std::string error;
};

namespace {

HttpClient* g_client = nullptr;
std::atomic<bool> g_abortTransfers{false};

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

struct Sink {
    std::vector<char>* bytes;
    bool overflow = false;
};

size_t appendCapped(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->bytes->size() + n > HttpClient::kMaxResponseBytes) {
        sink->overflow = true;
        return 0;  // cuts the transfer
    }
    sink->bytes->insert(sink->bytes->end(), data, data + n);
    return n;
}

int progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return g_abortTransfers.load() ? 1 : 0; }

void perform(HttpClient::Job& job) {
    if (!job.refusal.empty()) {
        job.error = job.refusal;
        return;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        job.error = "cannot start a transfer";
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    Sink body{&job.body}, header{&job.header};
    curl_slist* headers = nullptr;
    for (const std::string& line : job.headers) headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(job.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(job.readTimeout));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendCapped);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendCapped);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &header);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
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
    CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job.code);
    job.succeed = result == CURLE_OK;
    if (body.overflow || header.overflow)
        job.error = "response larger than " + std::to_string(HttpClient::kMaxResponseBytes) + " bytes";
    else if (!job.succeed)
        job.error = errorText[0] ? errorText : curl_easy_strerror(result);
    if (!job.succeed) job.body.clear();
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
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
    g_abortTransfers = false;
    _worker = std::thread([this] { workerLoop(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    g_abortTransfers = true;
    _changed.notify_all();
    if (_worker.joinable()) _worker.join();
    if (_scheduler) {
        Scheduler* scheduler = Director::getInstance()->getScheduler();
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
    job->frame = Director::getInstance()->getTotalFrames();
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
}

void HttpClient::ensureScheduled() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler) return;
    if (scheduler == _scheduler && scheduler->hasUpdate(this)) return;
    _scheduler = scheduler;
    scheduler->schedulePerFrame([this](float) { dispatchResponses(); }, this, -1000, false);
}

void HttpClient::workerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _changed.wait(lock, [this] {
                if (_stopping) return true;
                return std::any_of(_jobs.begin(), _jobs.end(), [](const std::shared_ptr<Job>& j) { return !j->done; });
            });
            if (_stopping) return;
            for (auto& j : _jobs)
                if (!j->done) {
                    job = j;
                    break;
                }
        }
        // The worker owns the job's transfer fields until it marks it done.
        Job result;
        result.type = job->type;
        result.url = job->url;
        result.data = job->data;
        result.headers = job->headers;
        result.refusal = job->refusal;
        result.connectTimeout = job->connectTimeout;
        result.readTimeout = job->readTimeout;
        perform(result);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            job->succeed = result.succeed;
            job->code = result.code;
            job->body = std::move(result.body);
            job->header = std::move(result.header);
            job->error = std::move(result.error);
            job->done = true;
        }
        _changed.notify_all();
    }
}

void HttpClient::dispatchResponses() {
    unsigned int frame = Director::getInstance()->getTotalFrames();
    bool wait = Director::getInstance()->getFixedDeltaTime() > 0.f;
    std::vector<std::shared_ptr<Job>> due;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_jobs.empty() && _jobs.front()->frame < frame) {
            if (!_jobs.front()->done) {
                if (!wait) break;
                // Fixed step: the frame waits for the transfer, bounded by its timeouts.
                _changed.wait(lock, [this] { return _stopping || _jobs.front()->done; });
                if (_stopping) return;
            }
            due.push_back(_jobs.front());
            _jobs.pop_front();
        }
    }
    for (auto& job : due) {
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

}  // namespace network
}  // namespace cc
