-- cc.XMLHttpRequest against the loopback server (started and stopped here):
-- status and status text, bodies by response type, headers, 201, 404, 500, abort,
-- refused connections and cut transfers, and the count messages of the object's functions.
local testhost = require 'testhost'
local spec = require 'spec_support'

local server, port, pid

local function url(path)
  return 'http://127.0.0.1:' .. port .. path
end

-- Sends one request, steps a frame and returns the object and the handler's calls.
local function request(method, path, body, setup)
  local xhr = cc.XMLHttpRequest:new()
  xhr:retain()
  local calls = {}
  xhr:registerScriptHandler(function(...) calls[#calls + 1] = { n = select('#', ...), ... } end)
  xhr:open(method, path:find('^%a+:') and path or url(path))
  if setup then setup(xhr) end
  if body ~= nil then xhr:send(body) else xhr:send() end
  assert.are.equal(0, #calls)  -- never inside send
  testhost.step(1)
  return xhr, calls
end

describe('cc.XMLHttpRequest', function()
  setup(function()
    server = assert(io.popen('exec ' .. spec.python .. ' ../engine/network/http_server.py'))
    port, pid = server:read('*n', '*n')
    assert.is_number(port)
  end)

  teardown(function()
    if pid then os.execute('kill ' .. pid) end
    if server then server:close() end
  end)

  it('GETs a JSON document', function()
    local xhr, calls = request('GET', '/doc.json')
    assert.are.equal(1, #calls)
    assert.are.same({ n = 1, '' }, calls[1])
    assert.are.equal(200, xhr.status)
    assert.are.equal('200 OK\r', xhr.statusText)
    assert.are.equal(4, xhr.readyState)
    assert.are.equal(4, xhr.responseType)
    assert.are.equal('{"name": "doc", "items": [1, 2, 3]}', xhr.response)
    assert.are.equal(xhr.response, xhr.responseText)
    assert.are.equal(' application/json\r', xhr:getResponseHeader('Content-Type'))
    assert.is_nil(xhr:getResponseHeader('content-type'))
    assert.truthy(xhr:getAllResponseHeaders():find('Content-Type:  application/json\r\n', 1, true))
    xhr:release()
  end)

  it('POSTs a body and PUTs a number, and drops the body of a GET', function()
    local post = request('POST', '/echo', 'a\0b=c')
    assert.are.equal('a\0b=c', post.responseText)
    assert.are.equal(' POST\r', post:getResponseHeader('X-Method'))
    local put = request('PUT', '/echo', 42)
    assert.are.equal('42', put.responseText)
    local mixed = request('Post', '/echo', 'x')
    assert.are.equal(0, mixed.status)  -- the catch-all type is not sent
    post:release(); put:release(); mixed:release()
  end)

  it('gives arraybuffer responses as byte tables', function()
    local xhr = request('GET', '/bytes', nil, function(x) x.responseType = 1 end)
    assert.are.same({ 0, 255, 65 }, xhr.response)
    local early = cc.XMLHttpRequest:new()
    early.responseType = 1
    assert.is_nil(early.response)
    xhr:release()
  end)

  it('joins repeated request headers and refuses CR or LF', function()
    local xhr = request('GET', '/headers', nil, function(x)
      x:setRequestHeader('Accept', 'a')
      x:setRequestHeader('Accept', 'b')
      x:setRequestHeader('X-Bad', 'v\r\nX-Injected: 1')
    end)
    assert.truthy(xhr.responseText:find('Accept: a,b\n', 1, true))
    assert.falsy(xhr.responseText:find('X-Injected', 1, true))
    assert.falsy(xhr.responseText:find('X-Bad', 1, true))
    xhr:release()
  end)

  it('ends every response done, with its status, reason, headers and body, and calls the handler once', function()
    for _, c in ipairs({
      { '/status?code=201', 201, '201 Created\r', 'status 201' },
      { '/missing', 404, '404 Not Found\r', 'no such page' },
      { '/status?code=500', 500, '500 Internal Server Error\r', 'status 500' },
    }) do
      local xhr, calls = request('GET', c[1], nil, function(x) x.responseType = 4 end)
      assert.are.equal(1, #calls)
      assert.are.equal(c[2], xhr.status)
      assert.are.equal(4, xhr.readyState)
      assert.are.equal(c[3], xhr.statusText)
      assert.are.equal(c[4], xhr.responseText)
      assert.are.equal(c[4], xhr.response)
      assert.are.equal(' ' .. #c[4] .. '\r', xhr:getResponseHeader('Content-Length'))
      testhost.step(2)
      assert.are.equal(1, #calls)
      xhr:release()
    end
  end)

  it('ignores the response after abort', function()
    local xhr, calls = request('GET', '/doc.json', nil, function(x) x:abort() end)
    assert.are.equal(0, #calls)
    assert.are.equal(0, xhr.readyState)
    assert.are.equal('', xhr.responseText)
    xhr:release()
  end)

  it('sets the error flag for a refused port and for other schemes', function()
    for _, target in ipairs({ 'http://127.0.0.1:1/', 'file:///etc/hostname' }) do
      local xhr, calls = request('GET', target, nil, function(x) x.responseType = 4 end)
      assert.are.equal(1, #calls)
      assert.are.equal(0, xhr.status)
      assert.are.equal(1, xhr.readyState)
      assert.are.equal('', xhr.statusText)
      assert.is_nil(xhr.response)
      xhr:release()
    end
  end)

  it('ends a transfer cut off mid-body as one that got no reply', function()
    local xhr, calls = request('GET', '/cut', nil, function(x) x.responseType = 4 end)
    assert.are.equal(1, #calls)
    assert.are.equal(0, xhr.status)
    assert.are.equal('', xhr.statusText)
    assert.are.equal(1, xhr.readyState)
    assert.are.equal('', xhr.responseText)
    assert.is_nil(xhr.response)
    assert.are.equal('', xhr:getAllResponseHeaders())
    testhost.step(2)
    assert.are.equal(1, #calls)
    xhr:release()
  end)

  it('sends once per open, and a send with no new open logs one line', function()
    local xhr, calls = request('GET', '/doc.json')
    testhost.clear_log()
    assert.has_no.errors(function() xhr:send() end)
    testhost.step(2)
    assert.are.equal(1, #calls)
    assert.are.same({ 'XMLHttpRequest: send refused, the request was sent already; open starts a new one' },
      testhost.log())
    -- A new open makes a new request: its own response, its own handler call.
    xhr:open('POST', url('/echo'))
    assert.are.equal('', xhr.responseText)
    assert.has_no.errors(function() xhr:send('again') end)
    testhost.step(1)
    assert.are.equal(2, #calls)
    assert.are.equal('again', xhr.responseText)
    assert.are.equal(200, xhr.status)
    xhr:release()
  end)

  it('ignores the response of a request that a new open replaced', function()
    local xhr = cc.XMLHttpRequest:new()
    xhr:retain()
    local calls = 0
    xhr:registerScriptHandler(function() calls = calls + 1 end)
    xhr:open('POST', url('/echo'))
    xhr:send('first')
    xhr:open('POST', url('/echo'))
    xhr:send('second')
    testhost.step(2)
    assert.are.equal(1, calls)
    assert.are.equal('second', xhr.responseText)
    xhr:release()
  end)

  it('gives an arraybuffer response on the state that reads it', function()
    local xhr = request('GET', '/bytes', nil, function(x) x.responseType = 1 end)
    local co = coroutine.create(function() return xhr.response, xhr.responseText end)
    local ok, bytes, text = coroutine.resume(co)
    assert.is_true(ok)
    assert.are.same({ 0, 255, 65 }, bytes)
    assert.are.equal('\0\255A', text)
    -- Nothing was left behind: the main state reads the same table.
    assert.are.same({ 0, 255, 65 }, xhr.response)
    xhr:release()
  end)

  it('reads and writes its settings', function()
    local xhr = cc.XMLHttpRequest:new()
    assert.is_true(xhr.withCredentials)
    xhr.withCredentials = nil
    assert.is_false(xhr.withCredentials)
    xhr.timeout = 1500.9
    assert.are.equal(1500, xhr.timeout)
    xhr:open('GET', '.json')
    assert.are.equal(0, xhr.responseType)
    xhr:open('GET', 'a.json')
    assert.are.equal(4, xhr.responseType)
    assert.are.equal(1, xhr.readyState)
    assert.are.equal('', xhr:getAllResponseHeaders())
  end)

  it('raises the count messages', function()
    local xhr = cc.XMLHttpRequest:new()
    local err = spec.error_of
    local cases = {
      { function() return cc.XMLHttpRequest:new(1) end, 'XMLHttpRequest has wrong number of arguments: 1, was expecting 0 \n' },
      { function() xhr:open('GET') end, "'open' function of XMLHttpRequest wrong number of arguments: 1, was expecting 2\n" },
      { function() xhr:setRequestHeader('a') end, "'setRequestHeader' function of XMLHttpRequest wrong number of arguments: 1, was expecting 2\n" },
      { function() xhr:getAllResponseHeaders(1) end, "'getAllResponseHeaders' function of XMLHttpRequest wrong number of arguments: 1, was expecting 0\n" },
      { function() xhr:getResponseHeader() end, "'getResponseHeader' function of XMLHttpRequest wrong number of arguments: 0, was expecting 1\n" },
      { function() xhr:registerScriptHandler() end, "'registerScriptHandler' function of XMLHttpRequest wrong number of arguments: 0, was expecting 1\n" },
      { function() xhr:unregisterScriptHandler(1) end, "'unregisterScriptHandler' function of XMLHttpRequest wrong number of arguments: 1, was expecting 0\n" },
    }
    for _, c in ipairs(cases) do
      local e = err(c[1])
      assert.are.equal(c[2], e:sub(-#c[2]))
    end
  end)
end)
