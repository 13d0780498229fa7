// Request settings, the send road through the HTTP client, and the response
// callback that fills the object's state and calls the script handler.
#include "bindings/network/LuaMinXmlHttpRequest.h"

#include <vector>

#include "base/Log.h"
#include "base/ScriptSupport.h"

#include "script_runtime/ScriptHandlerMgr.h"

using cc::network::HttpClient;
using cc::network::HttpRequest;
using cc::network::HttpResponse;

LuaMinXmlHttpRequest::LuaMinXmlHttpRequest() : _httpRequest(new HttpRequest()), _alive(std::make_shared<bool>(true)) {}

LuaMinXmlHttpRequest::~LuaMinXmlHttpRequest() {
    *_alive = false;
    _requestHeaders.clear();
    _responseHeaders.clear();
    if (_httpRequest) _httpRequest->release();
    if (_inFlight) _inFlight->release();
}

void LuaMinXmlHttpRequest::open(const std::string& method, const std::string& url) {
    if (!_httpRequest) {
        // The request was sent: a new one replaces it.
        _httpRequest = new HttpRequest();
        ++_request;
        _requestHeaders.clear();
        _responseHeaders.clear();
        _responseBody.clear();
        _statusText.clear();
        _errorFlag = false;
    }
    _url = url;
    _method = method;
    _readyState = 1;
    if (url.size() > 5 && url.compare(url.size() - 5, 5, ".json") == 0) _responseType = RESPONSE_JSON;
    if (_httpRequest) {
        HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
        if (method == "post" || method == "POST")
            type = HttpRequest::Type::POST;
        else if (method == "get" || method == "GET")
            type = HttpRequest::Type::GET;
        else if (method == "put" || method == "PUT")
            type = HttpRequest::Type::PUT;
        else if (method == "delete" || method == "DELETE")
            type = HttpRequest::Type::DELETE;
        _httpRequest->setRequestType(type);
        _httpRequest->setUrl(url);
    }
    _status = 0;
    _aborted = false;
    _readyState = 1;
}

void LuaMinXmlHttpRequest::send(const char* data, size_t length) {
    if (!_httpRequest) {
        cc::log("XMLHttpRequest: send refused, the request was sent already; open starts a new one");
        return;
    }
    _errorFlag = false;
    bool withBody = _method == "post" || _method == "POST" || _method == "put" || _method == "PUT";
    if (data && length && withBody) _httpRequest->setRequestData(data, length);
    applyRequestHeaders();
    sendRequest();
}

void LuaMinXmlHttpRequest::abort() {
    _readyState = 0;
    _aborted = true;
    if (!_inFlight) return;
    HttpRequest* request = _inFlight;
    _inFlight = nullptr;
    bool dropped = HttpClient::getInstance()->cancel(request);
    request->release();
    // Its callback will never run, so the reference send took comes back here;
    // through the pool, so the script still reads the object after abort.
    if (dropped) autorelease();
}

void LuaMinXmlHttpRequest::sendRequest() {
    if (!_httpRequest) return;
    std::shared_ptr<bool> alive = _alive;
    const unsigned long request = _request;
    _httpRequest->setResponseCallback([this, alive, request](HttpClient*, HttpResponse* response) {
        if (*alive) onResponse(response, request);
    });
    HttpClient::getInstance()->sendImmediate(_httpRequest);
    // An earlier request still in flight is ignored when it comes (see open).
    if (_inFlight) _inFlight->release();
    _inFlight = _httpRequest;
    _httpRequest = nullptr;
    retain();
}

void LuaMinXmlHttpRequest::onResponse(HttpResponse* response, unsigned long request) {
    if (_inFlight == response->getHttpRequest()) {
        _inFlight->release();
        _inFlight = nullptr;
    }
    if (_aborted || request != _request) {
        release();
        return;
    }
    long code = response->getResponseCode();
    if (code == 0 || !response->isSucceed()) {
        // No whole response arrived (refused, unreachable, refused by the
        // client, or cut off after its status line): the object stays opened,
        // with the error flag, and keeps nothing of a partial response.
        _errorFlag = true;
        _responseHeaders.clear();
        _responseBody.clear();
        _status = 0;
        _statusText.clear();
        callHandler();
        release();
        return;
    }
    // A response arrived, whatever its code: its status, headers and body
    // are the object's, and the request is done.
    const std::vector<char>* header = response->getResponseHeader();
    std::string text(header->begin(), header->end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        parseResponseHeaderLine(text.substr(start, end - start));
        start = end + 1;
    }
    _status = int(code);
    _readyState = 4;
    const std::vector<char>* body = response->getResponseData();
    _responseBody.assign(body->begin(), body->end());
    callHandler();
    release();
}

void LuaMinXmlHttpRequest::callHandler() {
    int handler =
        cc::ScriptHandlerMgr::getInstance()->getObjectHandler(this, cc::ScriptHandlerKind::XMLHTTPREQUEST_READY_STATE);
    if (!handler) return;
    cc::CommonEventData data(handler, "", nullptr, nullptr);
    cc::ScriptEvent event(cc::COMMON_EVENT, &data);
    cc::ScriptEngineManager::sendEventToScript(event);
}

void LuaMinXmlHttpRequest::parseResponseHeaderLine(const std::string& line) {
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
        _responseHeaders[line.substr(0, colon)] = line.substr(colon + 1);
        return;
    }
    // A status line: the token holding "HTTP", the code after it, then the
    // whole reason phrase up to the line's end (a carriage return stays, as
    // it does in header values).
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && line[i] == ' ') ++i;
    };
    auto token = [&] {
        size_t end = line.find(' ', i);
        if (end == std::string::npos) end = line.size();
        std::string out = line.substr(i, end - i);
        i = end;
        return out;
    };
    skipBlanks();
    while (i < line.size()) {
        if (token().find("HTTP") == std::string::npos) {
            skipBlanks();
            continue;
        }
        skipBlanks();
        std::string code = token();
        skipBlanks();
        _statusText = code + " " + line.substr(i);
        return;
    }
}

bool LuaMinXmlHttpRequest::addRequestHeader(const std::string& name, const std::string& value) {
    if (name.find_first_of("\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
        cc::log("XMLHttpRequest: refused a header holding CR or LF");
        return false;
    }
    auto it = _requestHeaders.find(name);
    _requestHeaders[name] = it == _requestHeaders.end() ? value : it->second + "," + value;
    return true;
}

void LuaMinXmlHttpRequest::applyRequestHeaders() {
    if (_requestHeaders.empty() || !_httpRequest) return;
    std::vector<std::string> lines;
    for (const auto& entry : _requestHeaders) lines.push_back(entry.first + ": " + entry.second);
    _httpRequest->setHeaders(lines);
}

std::string LuaMinXmlHttpRequest::getAllResponseHeaders() const {
    std::string out;
    for (const auto& entry : _responseHeaders) out += entry.first + ": " + entry.second + "\n";
    return out;
}
