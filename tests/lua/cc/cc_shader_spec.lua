-- GL programs, the program cache and program states as scripts see them.
-- The test host draws headless: programs compile and link, their attributes
-- and uniforms are the active ones with GL's indexes and locations.
local testhost = require 'testhost'
local spec = require 'spec_support'
local ends_with, member_count = spec.ends_with, spec.member_count

local err_of = spec.error_of
local static_count = spec.static_count

local VS = [[
// a comment with uniform float hidden;
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
uniform mediump float u_time, u_speed;
uniform vec4 u_tint;
void main() { gl_Position = CC_MVPMatrix * a_position + u_tint * u_time * u_speed + vec4(a_texCoord, 0.0, 0.0); }
]]
local FS = [[
#ifdef GL_ES
precision lowp float;
#endif
uniform sampler2D CC_Texture0;
uniform vec2 u_offset;
uniform int u_mode;
uniform vec3 u_light;
uniform mat4 u_matrix;
uniform sampler2D u_mask;
void main() {
  gl_FragColor = texture2D(CC_Texture0, u_offset) * float(u_mode) + vec4(u_light, 1.0) + u_matrix[0]
    + texture2D(u_mask, u_offset);
}
]]

local function program()
  return cc.GLProgram:createWithByteArrays(VS, FS)
end

-- The middle pixel of an 8 x 8 node drawn alone into a render texture.
local function drawn(node)
  local rt = cc.RenderTexture:create(8, 8)
  rt:beginWithClear(0, 0, 0, 0)
  node:visit()
  rt:endToLua()
  local image = rt:newImage()
  local got = { image:getRGB(4, 4, 0), image:getRGB(4, 4, 1), image:getRGB(4, 4, 2), image:getRGB(4, 4, 3) }
  image:release()
  return got
end

describe('count and conversion messages', function()
  it('are exact for every shape', function()
    local p = program()
    local s = cc.GLProgramState:create(p)
    local cases = {
      { function() p:bindAttribLocation('a') end, member_count('cc.GLProgram:bindAttribLocation', 1, 2) },
      { function() p:bindAttribLocation('a', 'x') end,
        "invalid arguments in function 'lua_cc_GLProgram_bindAttribLocation'" },
      { function() p:setUniformLocationI32(1) end, member_count('cc.GLProgram:setUniformLocationWith1i', 1, 2) },
      { function() p:setUniformLocationI32(1, 'x') end,
        "invalid arguments in function 'lua_cc_GLProgram_setUniformLocationWith1i'" },
      { function() p:setUniformsForBuiltins({ 1, 2 }) end, member_count('cc.GLProgram:setUniformsForBuiltins', 1, 0) },
      { function() cc.GLProgram:new(1) end, member_count('cc.GLProgram:GLProgram', 1, 0) },
      { function() cc.GLProgramCache:new(1) end, member_count('cc.GLProgramCache:GLProgramCache', 1, 0) },
      { function() cc.GLProgram:createWithByteArrays(VS) end, static_count('cc.GLProgram:createWithByteArrays', 1, 2) },
      { function() s:setUniformInt('u_mode') end, member_count('cc.GLProgramState:setUniformInt', 1, 2) },
      { function() s:setUniformTexture({}, 3) end, member_count('cc.GLProgramState:setUniformTexture', 2, 2) },
      { function() s:setUniformFloat('u_time', 'fast') end, member_count('cc.GLProgramState:setUniformFloat', 2, 2) },
      { function() s:applyAttributes(true, 1) end, member_count('cc.GLProgramState:applyAttributes', 2, 0) },
      { function() s:apply() end, member_count('cc.GLProgramState:apply', 0, 1) },
      { function() s:setGLProgram(s) end, "invalid arguments in function 'lua_cc_GLProgramState_setGLProgram'" },
    }
    for i, c in ipairs(cases) do
      local e = err_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ' gave: ' .. e)
    end
  end)
end)

describe('cc.GLProgram', function()
  it('binds the engine attribute names, with bound locations taking over', function()
    local p = program()
    assert.are.equal(getmetatable(cc.GLProgram), getmetatable(p))
    assert.are.equal(0, p:getAttribLocation('a_position'))
    assert.are.equal(2, p:getAttribLocation('a_texCoord'))
    assert.are.equal(-1, p:getAttribLocation('a_color'))
    p:bindAttribLocation('a_color', 5)
    p:bindAttribLocation('a_position', 3)
    assert.are.equal(5, p:getAttribLocation('a_color'))
    assert.are.equal(3, p:getAttribLocation('a_position'))
  end)

  it('links, and gives the compiler log of a shader that does not compile', function()
    local p = program()
    assert.is_true(p:link())
    local bad = cc.GLProgram:new()
    testhost.clear_log()
    assert.is_false(bad:initWithByteArrays('void main() { gl_Position = nowhere; }', FS))
    assert.is_true(bad:getVertexShaderLog():find('nowhere', 1, true) ~= nil)
    assert.is_true(spec.log_count('the vertex shader did not compile') > 0)
    assert.is_false(bad:link())
    bad:use()
    assert.is_true(spec.log_count('GLProgram::use: refused') > 0)
  end)

  it('inits from sources and files, refusing missing ones', function()
    local p = cc.GLProgram:new()
    assert.is_false(p:initWithByteArrays('', FS))
    assert.is_true(p:initWithByteArrays(VS, FS))
    assert.are.equal(1, p:getAttribLocation('a_texCoord'))  -- declared order until linked
    p:reset()
    assert.are.equal(-1, p:getAttribLocation('a_texCoord'))
    assert.is_false(p:initWithFilenames('no/such.vsh', 'no/such.fsh'))
    assert.is_nil(cc.GLProgram:createWithFilenames('no/such.vsh', 'no/such.fsh'))
    assert.is_nil(cc.GLProgram:createWithByteArrays('', ''))

    local dir = os.tmpname()
    os.remove(dir)
    local vpath, fpath = dir .. '.vsh', dir .. '.fsh'
    local fv = assert(io.open(vpath, 'w')); fv:write(VS); fv:close()
    local ff = assert(io.open(fpath, 'w')); ff:write(FS); ff:close()
    local fromFiles = cc.GLProgram:createWithFilenames(vpath, fpath)
    os.remove(vpath)
    os.remove(fpath)
    assert.is_not_nil(fromFiles)
    assert.are.equal(2, fromFiles:getAttribLocation('a_texCoord'))
    assert.are.equal(8, cc.GLProgramState:create(fromFiles):getUniformCount())
  end)
end)

describe('cc.GLProgramCache', function()
  it('holds the default programs and the ones scripts add', function()
    local cache = cc.GLProgramCache:getInstance()
    assert.are.equal(cache, cc.GLProgramCache:getInstance())
    local tc = cache:getGLProgram('ShaderPositionTextureColor')
    assert.is_not_nil(tc)
    assert.are.equal(0, tc:getAttribLocation('a_position'))
    assert.is_nil(cache:getGLProgram('no such program'))

    local p = program()
    cache:addGLProgram(p, 'mine')
    assert.are.equal(p, cache:getGLProgram('mine'))
    local q = program()
    cache:addGLProgram(q, 'mine')
    assert.are.equal(q, cache:getGLProgram('mine'))
    cache:addGLProgram(nil, 'other')
    assert.is_nil(cache:getGLProgram('other'))

    -- Reloading keeps the same program objects, with their sources again.
    tc:reset()
    assert.are.equal(-1, tc:getAttribLocation('a_position'))
    cache:reloadDefaultGLPrograms()
    assert.are.equal(tc, cache:getGLProgram('ShaderPositionTextureColor'))
    assert.are.equal(0, tc:getAttribLocation('a_position'))
    cache:loadDefaultGLPrograms()
    assert.are.equal(tc, cache:getGLProgram('ShaderPositionTextureColor'))
  end)

  it('leaves every queued or later drawing a live program when destroyed', function()
    -- A red 16 x 8 tile image under the writable path, for a one-tile map.
    local writable = cc.FileUtils:getInstance():getWritablePath()
    local image = cc.RenderTexture:create(16, 8)
    image:beginWithClear(1, 0, 0, 1)
    image:endToLua()
    assert.is_true(image:saveToFile('shader_spec_tile.png', 1, true))
    local MAP = [[<map orientation="orthogonal" width="1" height="1" tilewidth="16" tileheight="8">
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="8"><image source="]] .. writable ..
      [[shader_spec_tile.png" width="16" height="8"/></tileset>
 <layer name="ground" width="1" height="1"><data encoding="csv">1</data></layer></map>]]
    local function white_square()
      local s = cc.Sprite:create()
      s:setTextureRect({ x = 0, y = 0, width = 8, height = 8 })
      s:setPosition(16, 16)
      return s, { 255, 255, 255, 255 }
    end
    -- The map under a turned, scaled node: its tiles' texels are fitted when
    -- the queue runs.
    local function turned_map()
      local holder = cc.Node:create()
      holder:setPosition(16, 16)
      holder:setRotation(180)
      holder:setScale(2)
      local map = cc.TMXTiledMap:createWithXML(MAP, '')
      map:setPosition(-8, -4)
      holder:addChild(map)
      return holder, { 255, 0, 0, 255 }
    end
    local function with_state(make)
      return function()
        local node, colour = make()
        node:setGLProgramState(cc.GLProgramState:create(
          cc.GLProgramCache:getInstance():getGLProgram('ShaderPositionTextureColor')))
        return node, colour
      end
    end
    local function destroy()
      cc.GLProgramCache:destroyInstance()
      collectgarbage()
      testhost.drain()
    end
    local function no_op() end
    -- Each case: its name, the node, what runs after begin and before the
    -- visit, what runs between the visit and end, and whether the node's
    -- program state is replaced while its commands wait.
    local cases = {
      { 'a sprite queued before the destruction', white_square, no_op, destroy },
      { 'a sprite with a program state queued before the destruction', with_state(white_square), no_op, destroy, true },
      { 'a turned map queued before the destruction', turned_map, no_op, destroy },
      { 'a turned map drawn after the destruction', turned_map, destroy, no_op },
      { 'a turned map with a program state queued before the destruction', with_state(turned_map), no_op, destroy,
        true },
    }
    for _, case in ipairs(cases) do
      local name, make, before, queued = case[1], case[2], case[3], case[4]
      local node, colour = make()
      local rt = cc.RenderTexture:create(32, 32)
      -- Held across the collections and drains of the case.
      node:retain()
      rt:retain()
      -- Drawn once before, so that the node's commands have run with the old cache's programs.
      rt:beginWithClear(0, 0, 0, 0)
      node:visit()
      rt:endToLua()
      rt:beginWithClear(0, 0, 0, 0)
      before()
      node:visit()
      queued()
      -- A program state replaced while queued leaves the queue a live state too.
      if case[5] then
        node:setGLProgramState(cc.GLProgramState:create(
          cc.GLProgramCache:getInstance():getGLProgram('ShaderPositionTextureColor')))
      end
      collectgarbage()
      testhost.drain()
      rt:endToLua()
      local drawn = rt:newImage()
      local got = { drawn:getRGB(16, 15, 0), drawn:getRGB(16, 15, 1), drawn:getRGB(16, 15, 2), drawn:getRGB(16, 15, 3) }
      drawn:release()
      rt:release()
      node:release()
      assert.are.same(colour, got, name)
    end
    assert.is_not_nil(cc.GLProgramCache:getInstance():getGLProgram('ShaderPositionTextureColor'))
  end)

  it('draws a node without a program of its own with the program now under the default name', function()
    local green = cc.GLProgram:createWithByteArrays([[
attribute vec4 a_position;
uniform mat4 CC_MVPMatrix;
void main() { gl_Position = CC_MVPMatrix * a_position; }
]], 'void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }')
    local sprite = cc.Sprite:create()
    sprite:setTextureRect({ x = 0, y = 0, width = 8, height = 8 })
    sprite:setPosition(4, 4)
    local cache = cc.GLProgramCache:getInstance()
    local steps = {
      { 'the default program', function() end, { 255, 255, 255, 255 } },
      { 'a program added under its name', function() cache:addGLProgram(green, 'ShaderPositionTextureColor') end,
        { 0, 255, 0, 255 } },
      { 'the defaults loaded again, which keep it', function() cache:loadDefaultGLPrograms() end, { 0, 255, 0, 255 } },
      { 'a new cache', function() cc.GLProgramCache:destroyInstance() end, { 255, 255, 255, 255 } },
    }
    for _, step in ipairs(steps) do
      step[2]()
      assert.are.same(step[3], drawn(sprite), step[1])
    end
  end)

  it('starts again after destroyInstance', function()
    local cache = cc.GLProgramCache:getInstance()
    cache:addGLProgram(program(), 'gone')
    cc.GLProgramCache:destroyInstance()
    testhost.drain()
    local fresh = cc.GLProgramCache:getInstance()
    assert.is_nil(fresh:getGLProgram('gone'))
    assert.is_not_nil(fresh:getGLProgram('ShaderPositionColor'))
    local own = cc.GLProgramCache:new()
    assert.is_nil(own:getGLProgram('ShaderPositionColor'))
    own:loadDefaultGLPrograms()
    assert.is_not_nil(own:getGLProgram('ShaderPositionColor'))
  end)
end)

describe('cc.GLProgramState', function()
  it('counts the uniforms other than the built-ins, and the attributes', function()
    local s = cc.GLProgramState:create(program())
    -- u_time, u_speed, u_tint, u_offset, u_mode, u_light, u_matrix, u_mask
    assert.are.equal(8, s:getUniformCount())
    assert.are.equal(2, s:getVertexAttribCount())
    assert.are.equal(0, s:getVertexAttribsFlags())
  end)

  it('gets or creates one state per program, also by cache name', function()
    local p = program()
    local a = cc.GLProgramState:getOrCreateWithGLProgram(p)
    assert.are.equal(a, cc.GLProgramState:getOrCreateWithGLProgram(p))
    assert.are_not.equal(a, cc.GLProgramState:create(p))
    assert.are.equal(p, a:getGLProgram())
    local named = cc.GLProgramState:getOrCreateWithGLProgramName('ShaderPositionColor')
    assert.are.equal(cc.GLProgramCache:getInstance():getGLProgram('ShaderPositionColor'), named:getGLProgram())
    assert.is_nil(cc.GLProgramState:getOrCreateWithGLProgramName('no such program'))
    assert.is_nil(cc.GLProgramState:create(nil))
  end)

  it('follows a new program and refuses a nil one', function()
    local s = cc.GLProgramState:create(program())
    local other = cc.GLProgramCache:getInstance():getGLProgram('ShaderPosition_uColor')
    s:setGLProgram(other)
    assert.are.equal(other, s:getGLProgram())
    assert.are.equal(1, s:getUniformCount())  -- u_color
    s:setGLProgram(nil)
    assert.are.equal(other, s:getGLProgram())
  end)

  it('sets uniforms by location, name and numeric string through the forms in order', function()
    local p = program()
    local s = cc.GLProgramState:create(p)
    local ok = {
      function() s:setUniformFloat(1, 0.5) end,
      function() s:setUniformFloat('u_time', 0.5) end,
      function() s:setUniformFloat('1', 0.5) end,
      function() s:setUniformInt('u_mode', 2) end,
      function() s:setUniformVec2('u_offset', { x = 1 }) end,
      function() s:setUniformVec3(5, { x = 1, y = 2, z = 3 }) end,
      function() s:setUniformVec4('u_tint', { x = 1, y = 2, z = 3, w = 4 }) end,
      function() s:setUniformMat4('u_matrix', { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }) end,
      function() s:setUniformTexture('u_mask', 7) end,
      function() s:setUniformTexture(42, 7) end,
    }
    for i, f in ipairs(ok) do
      assert.is_true(pcall(f), 'case ' .. i)
    end
    testhost.clear_log()
    s:setUniformFloat('u_unknown', 1)
    assert.is_true(spec.log_count("uniform 'u_unknown' not found") > 0)
    testhost.clear_log()
    s:setUniformTexture(42, 7)  -- the number read as the name "42"
    assert.is_true(spec.log_count("uniform '42' not found") > 0)
    testhost.clear_log()
    s:setUniformFloat(999, 1)  -- no uniform has this location
    assert.is_true(spec.log_count('uniform location 999 not found') > 0)
  end)
end)

describe("a node's program and program state", function()
  -- A program that draws green plus its uniform u_add; each case makes its
  -- own, so that no other node has named it before.
  local function green_program()
    local p = cc.GLProgram:createWithByteArrays([[
attribute vec4 a_position;
uniform mat4 CC_MVPMatrix;
void main() { gl_Position = CC_MVPMatrix * a_position; }
]], [[
uniform vec4 u_add;
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) + u_add; }
]])
    assert.is_true(p:getProgram() > 0)
    return p
  end
  local function square()
    local s = cc.Sprite:create()
    s:setTextureRect({ x = 0, y = 0, width = 8, height = 8 })
    s:setPosition(4, 4)
    return s
  end
  local GREEN, YELLOW, WHITE = { 0, 255, 0, 255 }, { 255, 255, 0, 255 }, { 255, 255, 255, 255 }

  it('draw with the program whichever of the two was set, and give both back', function()
    local cases = {
      { 'the shared state', function(node, p) node:setGLProgramState(cc.GLProgramState:getOrCreateWithGLProgram(p)) end },
      { 'a state of its own', function(node, p) node:setGLProgramState(cc.GLProgramState:create(p)) end },
      { 'the program', function(node, p) node:setGLProgram(p) end },
    }
    for _, case in ipairs(cases) do
      local p, node = green_program(), square()
      case[2](node, p)
      assert.are.same(GREEN, drawn(node), case[1])
      assert.are.equal(p, node:getGLProgram(), case[1])
      assert.is_not_nil(node:getGLProgramState(), case[1])
      assert.are.equal(p, node:getGLProgramState():getGLProgram(), case[1])
    end
  end)

  it('share the state of the program among the nodes given it by setGLProgram', function()
    local p = green_program()
    local a, b, own = square(), square(), square()
    a:setGLProgram(p)
    b:setGLProgram(p)
    own:setGLProgramState(cc.GLProgramState:create(p))
    assert.are.equal(cc.GLProgramState:getOrCreateWithGLProgram(p), a:getGLProgramState())
    assert.are.equal(a:getGLProgramState(), b:getGLProgramState())
    assert.are_not.equal(a:getGLProgramState(), own:getGLProgramState())
    a:getGLProgramState():setUniformVec4('u_add', { x = 1, y = 0, z = 0, w = 0 })
    own:getGLProgramState():setUniformVec4('u_add', { x = 0, y = 0, z = 1, w = 0 })
    assert.are.same(YELLOW, drawn(a))
    assert.are.same(YELLOW, drawn(b))
    assert.are.same({ 0, 255, 255, 255 }, drawn(own))
    assert.are.same(YELLOW, drawn(b))
  end)

  it("follow the state's new program, and go back to the default together", function()
    local p, q = green_program(), green_program()
    local node = square()
    local s = cc.GLProgramState:create(p)
    node:setGLProgramState(s)
    s:setGLProgram(q)
    s:setUniformVec4('u_add', { x = 1, y = 0, z = 0, w = 0 })
    assert.are.equal(q, node:getGLProgram())
    assert.are.same(YELLOW, drawn(node))
    node:setGLProgram(nil)
    assert.is_nil(node:getGLProgram())
    assert.is_nil(node:getGLProgramState())
    assert.are.same(WHITE, drawn(node))
    node:setGLProgram(p)
    node:setGLProgramState(nil)
    assert.is_nil(node:getGLProgram())
    assert.is_nil(node:getGLProgramState())
    assert.are.same(WHITE, drawn(node))
  end)
end)
