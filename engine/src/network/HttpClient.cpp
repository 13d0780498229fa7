// The HTTP client: requests are copied into plain jobs on the main thread, the
// worker runs their transfers side by side with libcurl's multi interface
// without touching any engine object, and the main thread turns finished jobs
// into responses and runs the callbacks.
#include "network/HttpClient.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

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

using Clock = std::chrono::steady_clock;

struct HttpClient::Job {
    HttpRequest* request = nullptr;  // retained, null for a fetch; touched on the main thread only
    unsigned int frame = 0;
    // Copied at send time for the worker; not changed after.
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<char> data;
    std::vector<std::string> headers;
    std::string refusal;  // set when the request is failed without a transfer
    Policy policy;
    std::string file;  // the body is written there when not empty
    // Or into the new file of this name in the folder, when there is one (until the transfer begins).
    std::shared_ptr<const FetchFolder> folder;
    std::string name;
    Clock::time_point sent;
    // Under the client's mutex.
    bool started = false;    // taken by the worker
    bool cancelled = false;  // dropped by cancel or stop; the worker stops its transfer
    bool waited = false;     // a fetch the main thread waits for: it may take any place
    // Turns true under the client's mutex once the result below is filled;
    // a fetch's handle reads it without the mutex.
    std::atomic<bool> done{false};
    bool succeed = false;
    long code = 0;
    std::vector<char> body;
    std::vector<char> header;
    std::string error;
    bool unwritten = false;  // the body could not be written to its file
    // The progress of a fetch, as the worker last saw it.
    std::mutex progressMutex;
    double now = 0, total = 0;
    bool fresh = false;  // not taken yet

    bool isFetch() const { return request == nullptr; }
    // Held to the fetches' share of the places.
    bool inFetchShare() const { return isFetch() && !waited; }
    bool hasDeadline() const { return policy.wholeTimeout > 0; }
    // When the whole-transfer limit runs out, counted from the send.
    Clock::time_point deadline() const { return sent + std::chrono::seconds(policy.wholeTimeout); }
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

// Where received bytes go: memory, or a file, up to a cap.
struct Sink {
    size_t cap = HttpClient::kMaxResponseBytes;
    size_t size = 0;
    std::vector<char> bytes;
    FILE* file = nullptr;
    bool overflow = false;
    bool writeFailed = false;
    int writeError = 0;  // errno of the write that failed
};

size_t appendCapped(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (n > sink->cap - sink->size) {
        sink->overflow = true;
        return 0;  // cuts the transfer
    }
    if (sink->file) {
        if (std::fwrite(data, 1, n, sink->file) != n) {
            sink->writeFailed = true;
            sink->writeError = errno;
            return 0;
        }
    } else {
        sink->bytes.insert(sink->bytes.end(), data, data + n);
    }
    sink->size += n;
    return n;
}

int noteProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* job = static_cast<HttpClient::Job*>(user);
    if (total > 0) {
        std::lock_guard<std::mutex> lock(job->progressMutex);
        job->now = double(now);
        job->total = double(total);
        job->fresh = true;
    }
    return 0;
}

// One running transfer, owned by the worker. It keeps the job alive, so the
// request fields libcurl points into stay valid until the handle is gone.
struct Transfer {
    std::shared_ptr<HttpClient::Job> job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Sink body, header;
    char errorText[CURL_ERROR_SIZE] = {0};

    // Closes the body's file, keeping it only when asked; false when the close failed.
    bool closeFile(bool keep) {
        if (!body.file) return true;
        bool closed = std::fclose(body.file) == 0;
        if (!closed && !body.writeError) body.writeError = errno;
        body.file = nullptr;
        if ((!keep || !closed) && !job->file.empty()) std::remove(job->file.c_str());
        return closed;
    }
    // A transfer dropped unfinished leaves no partial file.
    ~Transfer() {
        closeFile(false);
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// Sets up the transfer of a job; false (with the job's error) when it cannot start.
bool setUp(Transfer& t, Clock::time_point now, std::string& error) {
    HttpClient::Job& job = *t.job;
    const HttpClient::Policy& policy = job.policy;
    t.body.cap = policy.maxBytes;
    if (!job.file.empty()) {
        t.body.file = std::fopen(job.file.c_str(), "wb");
        if (!t.body.file) {
            error = "cannot write " + job.file;
            return false;
        }
    } else if (job.folder) {
        // Made here, off the main thread; the folder is let go, so a job that began holds none.
        std::shared_ptr<const FetchFolder> folder = std::move(job.folder);
        int fd = openat(folder->fd(), job.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        t.body.file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
        if (!t.body.file) {
            error = "cannot write the body: cannot create " + job.name + ": " + std::strerror(errno);
            if (fd >= 0) close(fd);
            job.unwritten = true;
            return false;
        }
    }
    t.easy = curl_easy_init();
    if (!t.easy) {
        error = "cannot start a transfer";
        return false;
    }
    CURL* curl = t.easy;
    for (const std::string& line : job.headers) t.headers = curl_slist_append(t.headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    // Only these schemes: no URL, nor a redirect, reaches other protocols.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, policy.fileUrls ? "http,https,file" : "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (policy.maxRedirects > 0) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, policy.maxRedirects);
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t.errorText);
    if (policy.connectTimeout > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(policy.connectTimeout));
    if (job.hasDeadline()) {
        // What is left of the limit after the time the job waited for a place.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(job.deadline() - now).count();
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(std::max<decltype(left)>(left, 1)));
    }
    if (policy.stallTimeout > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(policy.stallTimeout));
    }
    if (policy.failOnHttpError) curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendCapped);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendCapped);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t.header);
    if (job.isFetch()) {
        // A length announced past the cap fails at once, before its body comes.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::min<size_t>(policy.maxBytes, INT64_MAX)));
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, noteProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, t.job.get());
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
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

// Why a job cannot be fetched, or "" when it can.
std::string refusalOf(const std::string& url, bool fileUrls) {
    if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) return "";
    if (fileUrls && startsWithNoCase(url, "file://")) return "";
    return fileUrls ? "only http, https and file URLs are fetched" : "only http and https URLs are fetched";
}

// The worker's side of the client: its libcurl multi handle and the transfers
// it runs. Only the worker thread uses it; what it shares with the main thread
// (the client's jobs, their flags and results, the running count) it touches
// under the client's mutex. It touches no engine object.
struct Worker {
    using Job = HttpClient::Job;

    // What one round of admission decided, under the client's mutex.
    struct Admission {
        Clock::time_point now;
        std::vector<std::shared_ptr<Job>> starting;
        std::vector<std::pair<std::shared_ptr<Job>, std::string>> failing;
        // The worker wakes by the time the next waiting job's limit runs out.
        long pollMs = 1000;
    };

    // The client's, under its mutex.
    std::mutex& mutex;
    std::condition_variable& changed;
    std::deque<std::shared_ptr<Job>>& jobs;
    const bool& stopping;
    size_t& runningCount;
    CURLM* multi;
    std::vector<std::unique_ptr<Transfer>> running;

    // Waits for work while nothing runs, drops the transfers of cancelled jobs
    // and decides which waiting jobs start or fail now; false once the client stops.
    bool admit(Admission& a);
    // One waiting job: refused, out of time, given a place (fetches within
    // their share), or left waiting with its deadline noted.
    void admitJob(const std::shared_ptr<Job>& j, Admission& a, size_t& fetches) const;
    // Sets up and adds the transfers of the jobs admitted; a job whose transfer
    // cannot start fails.
    void start(const Admission& a);
    // Lets libcurl run the transfers, then finishes each one that ended.
    void runTransfers();
    void reap(CURLMsg* msg);
    // Fills a job's result and marks it done, unless it was cancelled.
    void finish(const std::shared_ptr<Job>& job, bool succeed, long code, std::vector<char> body,
                std::vector<char> header, std::string error);
    void drop(size_t i);
    void publishRunning();
};

bool Worker::admit(Admission& a) {
    a.now = Clock::now();
    std::unique_lock<std::mutex> lock(mutex);
    if (running.empty()) {
        changed.wait(lock, [this] {
            return stopping ||
                   std::any_of(jobs.begin(), jobs.end(), [](const std::shared_ptr<Job>& j) { return !j->started; });
        });
        a.now = Clock::now();
    }
    if (stopping) return false;
    for (size_t i = running.size(); i-- > 0;)
        if (running[i]->job->cancelled) drop(i);
    size_t fetches = size_t(std::count_if(running.begin(), running.end(),
                                          [](const std::unique_ptr<Transfer>& t) { return t->job->inFetchShare(); }));
    for (auto& j : jobs)
        if (!j->started) admitJob(j, a, fetches);
    return true;
}

void Worker::admitJob(const std::shared_ptr<Job>& j, Admission& a, size_t& fetches) const {
    if (!j->refusal.empty()) {
        j->started = true;
        a.failing.emplace_back(j, j->refusal);
    } else if (j->hasDeadline() && a.now >= j->deadline()) {
        j->started = true;
        a.failing.emplace_back(j, "timed out: no transfer place came free within the " +
                                      std::to_string(j->policy.wholeTimeout) + " s limit");
    } else if (running.size() + a.starting.size() < HttpClient::kMaxTransfers &&
               (!j->inFetchShare() || fetches < HttpClient::kMaxFetchTransfers)) {
        j->started = true;
        a.starting.push_back(j);
        if (j->inFetchShare()) ++fetches;
    } else if (j->hasDeadline()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(j->deadline() - a.now).count();
        a.pollMs = std::min(a.pollMs, long(left) + 1);
    }
}

void Worker::start(const Admission& a) {
    for (auto& j : a.starting) {
        auto t = std::make_unique<Transfer>();
        t->job = j;
        std::string error;
        if (!setUp(*t, a.now, error) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            finish(j, false, 0, {}, {}, error.empty() ? "cannot start a transfer" : error);
            continue;
        }
        running.push_back(std::move(t));
    }
}

void Worker::runTransfers() {
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) reap(msg);
}

void Worker::reap(CURLMsg* msg) {
    auto it = std::find_if(running.begin(), running.end(),
                           [&](const std::unique_ptr<Transfer>& t) { return t->easy == msg->easy_handle; });
    if (it == running.end()) return;
    Transfer& t = **it;
    CURLcode result = msg->data.result;
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    bool succeed = result == CURLE_OK;
    if (!t.closeFile(succeed)) {
        succeed = false;
        t.body.writeFailed = true;
    }
    std::string error;
    if (result == CURLE_FILESIZE_EXCEEDED)
        error = "response larger than " + std::to_string(t.body.cap) + " bytes";
    else if (t.body.overflow || t.header.overflow)
        error = "response larger than " + std::to_string(t.body.overflow ? t.body.cap : t.header.cap) + " bytes";
    else if (t.body.writeFailed && !t.job->file.empty())
        error = "cannot write " + t.job->file;
    else if (t.body.writeFailed)
        error = std::string("cannot write the body: ") + std::strerror(t.body.writeError ? t.body.writeError : EIO);
    else if (!succeed)
        error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
    if (!succeed) t.body.bytes.clear();
    t.job->unwritten = t.body.writeFailed;
    finish(t.job, succeed, code, std::move(t.body.bytes), std::move(t.header.bytes), std::move(error));
    drop(size_t(it - running.begin()));
}

void Worker::finish(const std::shared_ptr<Job>& job, bool succeed, long code, std::vector<char> body,
                    std::vector<char> header, std::string error) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (job->cancelled) return;
        job->succeed = succeed;
        job->code = code;
        job->body = std::move(body);
        job->header = std::move(header);
        job->error = std::move(error);
        job->done.store(true, std::memory_order_release);
        // A fetch's handle holds it from now on; a request waits for its delivery.
        if (job->isFetch()) {
            auto it = std::find(jobs.begin(), jobs.end(), job);
            if (it != jobs.end()) jobs.erase(it);
        }
    }
    changed.notify_all();
}

void Worker::drop(size_t i) {
    curl_multi_remove_handle(multi, running[i]->easy);
    running.erase(running.begin() + long(i));
}

void Worker::publishRunning() {
    std::lock_guard<std::mutex> lock(mutex);
    runningCount = running.size();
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
    for (auto& job : _jobs) {
        if (job->request) {
            job->request->release();
        } else if (!job->done) {
            // A handle outlives the client: its transfer ends here, failed.
            job->error = "the HTTP client stopped";
            job->done.store(true, std::memory_order_release);
        }
    }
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
    job->policy.connectTimeout = _connectTimeout;
    job->policy.wholeTimeout = _readTimeout;
    for (const std::string& line : request->getHeaders()) {
        if (line.find_first_of("\r\n") != std::string::npos) {
            log("HttpClient: dropped a header line holding CR or LF");
            continue;
        }
        job->headers.push_back(line);
    }
    job->refusal = refusalOf(job->url, false);
    if (job->refusal.empty() && job->type == HttpRequest::Type::UNKNOWN) job->refusal = "unsupported request type";
    if (!job->refusal.empty()) log("HttpClient: refused '%s': %s", job->url.c_str(), job->refusal.c_str());
    ensureScheduled();
    queue(job);
}

HttpTransfer HttpClient::fetch(const std::string& url, const Policy& policy, const std::string& toFile) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->policy = policy;
    job->file = toFile;
    job->refusal = refusalOf(url, policy.fileUrls);
    queue(job);
    return HttpTransfer(job);
}

HttpTransfer HttpClient::fetchInto(const std::string& url, const Policy& policy,
                                   std::shared_ptr<const FetchFolder> folder, const std::string& name) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->policy = policy;
    job->name = name;
    if (!folder || folder->fd() < 0) {
        job->refusal = "cannot write the body: no folder to write into";
        job->unwritten = true;
    } else {
        job->folder = std::move(folder);
        job->refusal = refusalOf(url, policy.fileUrls);
    }
    queue(job);
    return HttpTransfer(job);
}

FetchFolder::FetchFolder(int fd) : _fd(fcntl(fd, F_DUPFD_CLOEXEC, 0)) {}

FetchFolder::~FetchFolder() {
    if (_fd >= 0) close(_fd);
}

void HttpClient::queue(const std::shared_ptr<Job>& job) {
    job->sent = Clock::now();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(job);
    }
    _changed.notify_all();
    if (_multi) curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

// The main thread sends nothing while it waits here, so the fetch, free of
// the fetches' share, takes the first place that frees: at worst when a
// request's limit runs out.
void HttpClient::wait(const HttpTransfer& transfer) {
    std::unique_lock<std::mutex> lock(_mutex);
    if (transfer._job->done) return;
    transfer._job->waited = true;
    if (_multi) curl_multi_wakeup(static_cast<CURLM*>(_multi));
    _changed.wait(lock, [&] { return transfer._job->done.load(); });
}

void HttpClient::stop(const std::shared_ptr<Job>& job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = std::find(_jobs.begin(), _jobs.end(), job);
        if (it == _jobs.end() || job->done) return;
        _jobs.erase(it);
        job->cancelled = true;
        job->error = "stopped";
        job->done.store(true, std::memory_order_release);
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

// The worker: starts the jobs in send order while places are free (fetches
// in at most kMaxFetchTransfers of them), fails the jobs whose whole-transfer
// limit ran out while they waited, drives the running transfers with
// libcurl's multi interface, marks each job done as its transfer ends and
// drops the transfers of cancelled jobs.
void HttpClient::workerLoop() {
    Worker worker{_mutex, _changed, _jobs, _stopping, _running, static_cast<CURLM*>(_multi), {}};
    for (;;) {
        Worker::Admission next;
        if (!worker.admit(next)) break;
        for (auto& f : next.failing) worker.finish(f.first, false, 0, {}, {}, f.second);
        worker.start(next);
        worker.publishRunning();
        worker.runTransfers();
        worker.publishRunning();
        // Sleeps until a socket is ready, a timeout of libcurl's is due, a
        // waiting job's limit runs out, or the main thread wakes it (a new
        // job, a cancel, the client stopping).
        if (!worker.running.empty()) curl_multi_poll(worker.multi, nullptr, 0, int(std::max(next.pollMs, 1L)), nullptr);
    }
    while (!worker.running.empty()) worker.drop(worker.running.size() - 1);
}

void HttpClient::dispatchResponses() {
    unsigned int frame = Services::getTotalFrames();
    bool wait = Services::getFixedDeltaTime() > 0.f;
    std::vector<std::shared_ptr<Job>> due;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // Requests only: no frame waits for a fetch.
        auto sentBefore = [frame](const std::shared_ptr<Job>& j) { return j->request && j->frame < frame; };
        if (wait) {
            // Fixed step: the frame waits for the requests sent before it,
            // each done by the end of its whole-transfer limit since its send.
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
    return size_t(std::count_if(_jobs.begin(), _jobs.end(), [](const std::shared_ptr<Job>& j) { return j->request; }));
}

size_t HttpClient::runningCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _running;
}

bool HttpTransfer::done() const { return _job->done.load(std::memory_order_acquire); }

bool HttpTransfer::takeProgress(double& now, double& total) {
    std::lock_guard<std::mutex> lock(_job->progressMutex);
    if (!_job->fresh) return false;
    _job->fresh = false;
    now = _job->now;
    total = _job->total;
    return true;
}

bool HttpTransfer::ok() const { return done() && _job->succeed; }
bool HttpTransfer::unwritten() const { return done() && _job->unwritten; }
long HttpTransfer::code() const { return done() ? _job->code : 0; }
std::vector<char>& HttpTransfer::body() { return _job->body; }
const std::string& HttpTransfer::error() const { return _job->error; }

void HttpTransfer::stop() {
    // A handle whose client is gone was done when the client stopped.
    if (!done() && g_client) g_client->stop(_job);
}

}  // namespace network
}  // namespace cc
