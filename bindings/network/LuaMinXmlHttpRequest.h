// The object behind "cc.XMLHttpRequest": the settings of one HTTP request, the
// state the response leaves (ready state, status, status text, headers, body)
// and the call of the one script handler registered for it.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "base/Ref.h"
#include "network/HttpClient.h"

class LuaMinXmlHttpRequest : public cc::Ref {
public:
    enum XhrResponseType { RESPONSE_STRING = 0, RESPONSE_ARRAY_BUFFER = 1, RESPONSE_JSON = 4 };

    LuaMinXmlHttpRequest();
    ~LuaMinXmlHttpRequest() override;

    // Sets method and URL, the request type, and the JSON switch for URLs ending in ".json".
    // After a send it starts a new request: the response state and the request
    // headers of the one sent are cleared, and its response, when it comes, is
    // ignored.
    void open(const std::string& method, const std::string& url);
    // Sends once per open: the body goes only with POST and PUT; a send with no
    // new open logs one line and sends nothing.
    void send(const char* data, size_t length);
    // Stops the transfer of the request in flight: no handler is called for
    // it, and the reference that send took on the object is given back when
    // the frame ends.
    void abort();

    // Hands the request to the client, holds this object until the response.
    void sendRequest();
    void parseResponseHeaderLine(const std::string& line);
    // Refuses (false, nothing stored) a name or value holding CR or LF.
    bool addRequestHeader(const std::string& name, const std::string& value);
    void applyRequestHeaders();
    // "name: value\n" for each response header, in name order.
    std::string getAllResponseHeaders() const;

    const std::string& getUrl() const { return _url; }
    const std::string& getMethod() const { return _method; }
    const std::string& getResponseBody() const { return _responseBody; }
    int getReadyState() const { return _readyState; }
    int getStatus() const { return _status; }
    std::string getStatusText() const { return _statusText; }
    int getResponseType() const { return _responseType; }
    void setResponseType(int type) { _responseType = type; }
    unsigned int getTimeout() const { return _timeout; }
    void setTimeout(unsigned int timeout) { _timeout = timeout; }
    bool getWithCredentials() const { return _withCredentials; }
    void setWithCredentials(bool value) { _withCredentials = value; }
    std::map<std::string, std::string> getResponseHeaders() const { return _responseHeaders; }
    std::map<std::string, std::string> getRequestHeaders() const { return _requestHeaders; }
    bool getErrorFlag() const { return _errorFlag; }
    bool isAborted() const { return _aborted; }
    cc::network::HttpRequest* getHttpRequest() const { return _httpRequest; }

private:
    void onResponse(cc::network::HttpResponse* response, unsigned long request);
    void callHandler();

    std::string _url;
    std::string _method;
    std::string _responseBody;
    int _readyState = 0;
    int _status = 0;
    std::string _statusText;
    int _responseType = RESPONSE_STRING;
    unsigned int _timeout = 0;
    cc::network::HttpRequest* _httpRequest;
    // The request sent last, retained until its response arrives or abort
    // stops it.
    cc::network::HttpRequest* _inFlight = nullptr;
    bool _withCredentials = true;
    std::map<std::string, std::string> _responseHeaders;
    std::map<std::string, std::string> _requestHeaders;
    bool _errorFlag = false;
    bool _aborted = false;
    // Counts the requests made by open: a response of an earlier one is ignored.
    unsigned long _request = 0;
    // Cleared when the object is destroyed, so a late response never touches it.
    std::shared_ptr<bool> _alive;
};
