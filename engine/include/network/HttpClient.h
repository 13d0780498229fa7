// HTTP over libcurl: a request (method, URL, headers, body, callback), its
// response (completion flag, HTTP code, header and body bytes), and the client
// that runs up to kMaxTransfers transfers side by side on one worker thread and
// hands each response back on the main thread in the first frame after its
// transfer ended (never in the frame that sent it). Under a fixed frame step the
// next frame waits for the requests sent before it, so a run delivers every
// response in the same frame each time; a request's whole-transfer limit counts
// from its send, so that wait stays within about one limit however many
// requests queue for a place.
//
// The client also makes the transfers of engine code (the asset managers):
// fetch() starts one under a policy of its own (schemes, redirects, size cap,
// timeouts), into memory or into a file, and gives a handle that the main
// thread polls for progress and the result and can stop (fetchInto writes the
// body into a new file of a folder the caller opened). Such transfers share
// the client's places (at most kMaxFetchTransfers of them, so requests always
// have the rest) and no frame waits for them.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Ref.h"

namespace cc {
namespace network {

class HttpClient;

// A folder that fetches write new files into (HttpClient::fetchInto): a
// copy of the descriptor given, closed with the last holder, so that the
// transfers of one folder share one descriptor whatever their number.
class FetchFolder {
public:
    explicit FetchFolder(int fd);
    ~FetchFolder();
    FetchFolder(const FetchFolder&) = delete;
    FetchFolder& operator=(const FetchFolder&) = delete;
    int fd() const { return _fd; }  // -1 when the copy could not be had

private:
    int _fd;
};
class HttpResponse;
class HttpTransfer;
typedef std::function<void(HttpClient* client, HttpResponse* response)> ccHttpRequestCallback;

class HttpRequest : public Ref {
public:
    enum class Type { GET = 0, POST = 1, PUT = 2, DELETE = 3, UNKNOWN = 4 };

    HttpRequest() = default;
    ~HttpRequest() override = default;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // The body sent with POST and PUT; a null pointer clears it.
    void setRequestData(const char* data, size_t length);
    const std::vector<char>& getRequestData() const { return _data; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    void setResponseCallback(const ccHttpRequestCallback& callback) { _callback = callback; }
    const ccHttpRequestCallback& getCallback() const { return _callback; }
    // Header lines "Name: value". A line holding CR or LF is dropped when the
    // request is sent (with one log line), so no header can inject another.
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }

private:
    Type _type = Type::GET;
    std::string _url;
    std::vector<char> _data;
    std::string _tag;
    void* _userData = nullptr;
    ccHttpRequestCallback _callback;
    std::vector<std::string> _headers;
};

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }
    // True when the transfer completed, whatever the HTTP code.
    bool isSucceed() const { return _succeed; }
    // The HTTP code of the status line (404 stays 404); 0 when none arrived.
    long getResponseCode() const { return _code; }
    std::vector<char>* getResponseData() { return &_body; }
    // The header bytes as received, status line first, lines ended by CR LF.
    std::vector<char>* getResponseHeader() { return &_header; }
    const char* getErrorBuffer() const { return _error.c_str(); }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _code = code; }
    void setResponseData(std::vector<char> data) { _body = std::move(data); }
    void setResponseHeader(std::vector<char> header) { _header = std::move(header); }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    HttpRequest* _request;  // retained
    bool _succeed = false;
    long _code = 0;
    std::vector<char> _body;
    std::vector<char> _header;
    std::string _error;
};

class HttpClient {
public:
    // Responses whose body grows beyond this fail (their transfer is cut).
    static constexpr size_t kMaxResponseBytes = 16u << 20;
    // The most transfers that run at once; later requests start in send order
    // as running ones end.
    static constexpr size_t kMaxTransfers = 16;
    // The most of those places that fetches hold at once (a fetch waited for
    // aside): requests always have the others, and a fixed-step frame, which
    // waits for requests only, never waits behind a fetch.
    static constexpr size_t kMaxFetchTransfers = kMaxTransfers / 2;

    // How a transfer is made. The default is what requests get (with the client's
    // connect and whole-transfer limits).
    struct Policy {
        bool fileUrls = false;                // file:// URLs are read too (http and https always)
        long maxRedirects = 0;                // redirects followed, to http and https only
        size_t maxBytes = kMaxResponseBytes;  // a longer body fails the transfer
        int connectTimeout = 30;              // seconds; 0 leaves libcurl's own
        // Seconds for the whole transfer, counted from the send (time spent
        // waiting for a place included); 0: no limit.
        int wholeTimeout = 60;
        int stallTimeout = 0;          // seconds without a byte that fail the transfer; 0: no limit
        bool failOnHttpError = false;  // a status of 400 or more fails the transfer
    };

    static HttpClient* getInstance();
    // Stops the worker; responses not yet delivered are dropped without callbacks.
    static void destroyInstance();

    // Both queue the request (retained until its callback has run); a null request is refused.
    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);
    // Stops the transfers of a request sent and not yet delivered and drops
    // them: the callback is never called, the client's reference is given back
    // and a fixed-step frame no longer waits for them. False when the request
    // has nothing pending (delivered already, never sent, or null).
    bool cancel(HttpRequest* request);

    // Starts a transfer for engine code: GET of url under the policy, the body
    // kept in memory, or written to toFile when it is not empty (the file is
    // removed when the transfer fails or is stopped). Transfers start in send
    // order with the requests as places free. URLs of other schemes fail
    // without a transfer.
    HttpTransfer fetch(const std::string& url, const Policy& policy, const std::string& toFile = "");
    // The same, the body written into a new file of the folder, made as
    // the transfer begins, on the client's thread (O_EXCL, no link
    // followed: the transfer fails when something is there). The job holds
    // the folder until then, and the file only while the transfer runs.
    // Nothing is removed when the transfer fails: the file is the caller's.
    HttpTransfer fetchInto(const std::string& url, const Policy& policy, std::shared_ptr<const FetchFolder> folder,
                           const std::string& name);
    // Blocks the calling (main) thread until the transfer is done. A fetch
    // waited for may take any place, as a request does, so it never waits
    // behind the fetches' share.
    void wait(const HttpTransfer& transfer);

    // A request's connect limit and whole-transfer limit, in seconds, for the
    // requests sent afterwards; values below 1 are ignored.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return _connectTimeout; }
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return _readTimeout; }

    // Delivers the responses due in this frame; the director's scheduler runs it every frame.
    void dispatchResponses();
    // Requests sent and not yet delivered (nor cancelled).
    size_t pendingCount() const;
    // Transfers running now, requests and fetches (at most kMaxTransfers).
    size_t runningCount() const;

    struct Job;

private:
    friend class HttpTransfer;
    HttpClient();
    ~HttpClient();
    void enqueue(HttpRequest* request);
    void queue(const std::shared_ptr<Job>& job);
    void stop(const std::shared_ptr<Job>& job);
    void workerLoop();
    void ensureScheduled();

    int _connectTimeout = 30;
    int _readTimeout = 60;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::shared_ptr<Job>> _jobs;  // in send order, until delivered or cancelled
    bool _stopping = false;
    size_t _running = 0;
    void* _multi = nullptr;  // the worker's libcurl multi handle; woken by the main thread
    std::thread _worker;
    void* _scheduler = nullptr;
};

// The handle of a transfer started with HttpClient::fetch, used on the main
// thread. It stays valid after the client is gone (a transfer the client
// dropped unfinished is done and failed).
class HttpTransfer {
public:
    bool done() const;
    // The latest progress not taken yet, in bytes (total > 0); false when there is none.
    bool takeProgress(double& now, double& total);
    // Once done: whether it completed, its HTTP code (0 when none arrived),
    // the body (empty when it went to a file or the transfer failed) and the reason of a failure.
    bool ok() const;
    // Once done: whether it failed because its file could not be made or written (a full disk).
    bool unwritten() const;
    long code() const;
    std::vector<char>& body();
    const std::string& error() const;
    // Ends the transfer unless it is done: it is then done and failed with
    // "stopped", and its place frees at once.
    void stop();

private:
    friend class HttpClient;
    explicit HttpTransfer(std::shared_ptr<HttpClient::Job> job) : _job(std::move(job)) {}
    std::shared_ptr<HttpClient::Job> _job;
};

}  // namespace network
}  // namespace cc
