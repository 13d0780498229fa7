// HTTP over libcurl: a request (method, URL, headers, body, callback), its
// response (completion flag, HTTP code, header and body bytes), and the client
// that runs up to kMaxTransfers transfers side by side on one worker thread and
// hands each response back on the main thread in the first frame after its
// transfer ended (never in the frame that sent it). Under a fixed frame step the
// next frame waits for the transfers sent before it, so a run delivers every
// response in the same frame each time.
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
class HttpResponse;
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

    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return _connectTimeout; }
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return _readTimeout; }

    // Delivers the responses due in this frame; the director's scheduler runs it every frame.
    void dispatchResponses();
    // Requests sent and not yet delivered (nor cancelled).
    size_t pendingCount() const;
    // Transfers running now (at most kMaxTransfers).
    size_t runningCount() const;

    struct Job;

private:
    HttpClient();
    ~HttpClient();
    void enqueue(HttpRequest* request);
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

}  // namespace network
}  // namespace cc
