-- The hand-written shader program bindings: programs from shader files, their
-- GL name, uniform and attribute descriptions, float uniforms and integer and
-- matrix arrays (checked in the pixels they colour), and vertex attribute
-- pointers of a program state.
local spec = require 'spec_support'
local error_of, ends_with, manual_count, member_count = spec.error_of, spec.ends_with, spec.manual_count,
  spec.member_count
require 'testhost'

local writable = cc.FileUtils:getInstance():getWritablePath()

local VS = [[
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying vec2 v_texCoord;
void main() { gl_Position = CC_MVPMatrix * a_position; v_texCoord = a_texCoord; }
]]
local FS = [[
uniform vec3 u_color;
uniform ivec3 u_vals[2];
uniform mat4 u_m;
uniform int u_mode;
uniform vec2 u_rg;
uniform float u_b;
void main() {
  vec4 c = vec4(u_color, 1.0);
  if (u_mode == 1) c = vec4(vec3(u_vals[1]) / 255.0, 1.0);
  if (u_mode == 2) c = vec4((u_m * vec4(1.0, 0.0, 0.0, 0.0)).rgb, 1.0);
  if (u_mode == 3) c = vec4(u_rg, u_b, 1.0);
  gl_FragColor = c;
}
]]

local function write(name, text)
  local f = assert(io.open(writable .. name, 'w'))
  f:write(text)
  f:close()
  return writable .. name
end

local function program()
  local p = cc.GLProgram:create(write('pshader_a.vsh', VS), write('pshader_a.fsh', FS))
  assert.is_true(p:link())
  p:updateUniforms()
  return p
end

-- The colour of the middle pixel of a 4 x 4 sprite drawn with the program.
local function colour_with(p)
  local src = cc.RenderTexture:create(4, 4)
  src:beginWithClear(1, 1, 1, 1)
  src:endToLua()
  local sprite = cc.Sprite:createWithTexture(src:getSprite():getTexture())
  sprite:setAnchorPoint(0, 0)
  sprite:setGLProgram(p)
  local rt = cc.RenderTexture:create(4, 4)
  rt:beginWithClear(0, 0, 0, 0)
  sprite:visit()
  rt:endToLua()
  local image = rt:newImage()
  local c = { image:getRGB(2, 2, 0), image:getRGB(2, 2, 1), image:getRGB(2, 2, 2) }
  image:release()
  return c
end

describe('cc.GLProgram additions', function()
  it('create programs from files and describe their uniforms and attributes', function()
    local p = program()
    assert.is_true(p:getProgram() > 0)
    local u = p:getUniform('u_color')
    assert.are.equal('u_color', u.name)
    assert.are.equal(1, u.size)
    assert.are.equal(0x8B51, u.type) -- GL_FLOAT_VEC3
    assert.are.equal(p:getUniform('u_color').location, u.location)
    local vals = p:getUniform('u_vals')
    assert.are.equal(2, vals.size)
    assert.is_nil(p:getUniform('u_unknown'))
    local a = p:getVertexAttrib('a_position')
    assert.are.equal('a_position', a.name)
    assert.are.equal(0x8B52, a.type) -- GL_FLOAT_VEC4
    assert.is_nil(p:getVertexAttrib('a_nothing'))
    assert.is_nil(p:getUniform({}))
    -- A file that cannot be read still gives a program object.
    local empty = cc.GLProgram:create('no/such.vsh', 'no/such.fsh')
    assert.is_not_nil(empty)
    assert.are.equal(0, empty:getProgram())
  end)

  it('set float uniforms and integer and matrix arrays that reach the pixels', function()
    local p = program()
    local color, vals, m, mode = p:getUniform('u_color').location, p:getUniform('u_vals').location,
      p:getUniform('u_m').location, p:getUniform('u_mode').location
    p:use()
    p:setUniformLocationI32(mode, 0)
    p:setUniformLocationF32(color, 0, 1, 0)
    assert.are.same({ 0, 255, 0 }, colour_with(p))
    p:use()
    p:setUniformLocationI32(mode, 3)
    p:setUniformLocationF32(p:getUniform('u_rg').location, 1, 0.5)
    p:setUniformLocationF32(p:getUniform('u_b').location, 0.25)
    assert.are.same({ 255, 128, 64 }, colour_with(p), 'two values and one')

    p:use()
    p:setUniformLocationI32(mode, 1)
    p:setUniformLocationWith3iv(vals, { 1, 2, 3, 255, 0, 64 }, 2)
    assert.are.same({ 255, 0, 64 }, colour_with(p))
    p:use()
    p:setUniformLocationWith3iv(vals, { 1, 2, 3, 0, 255 }, 2)
    assert.are.same({ 0, 255, 0 }, colour_with(p), 'missing values are 0')

    p:use()
    p:setUniformLocationI32(mode, 2)
    p:setUniformLocationWithMatrix4fv(m, { 0, 0, 1, 0 }, 1)
    assert.are.same({ 0, 0, 255 }, colour_with(p), 'the first column of the matrix')
  end)

  it('raise the count, parse and allocation messages', function()
    local p = program()
    local cases = {
      { function() cc.GLProgram:create('a') end, 'cc.GLProgram:create wrong number of arguments: 1, was expecting 2\n' },
      { function() p:getProgram(1) end, manual_count('cc.GLProgram:getProgram', 1, 0) },
      { function() p:setUniformLocationF32(1, 1, 2, 3, 4) end,
        ' cc.GLProgram:setUniformLocationF32 has wrong number of arguments: 5, was expecting 2\n' },
      { function() p:setUniformLocationF32(1) end,
        ' cc.GLProgram:setUniformLocationF32 has wrong number of arguments: 1, was expecting 2\n' },
      { function() p:getUniform() end, member_count('cc.GLProgram:getUniform:getUniform', 0, 1) },
      { function() p:getVertexAttrib('a', 'b') end, member_count('cc.GLProgram:getVertexAttrib', 2, 1) },
      { function() p:setUniformLocationWith2iv(1, {}) end, member_count('cc.GLProgram:setUniformLocationWith2iv', 2, 3) },
      { function() p:setUniformLocationWithMatrix4fv(1, {}, 'two') end,
        'Parse params error in the lua_cc_GLProgram_setUniformLocationWithMatrix4fv' },
      { function() p:setUniformLocationWith4iv('here', {}, 1) end,
        'Parse params error in the lua_cc_GLProgram_setUniformLocationWith4iv' },
      { function() p:setUniformLocationWith4iv(1, {}, 4294967295) end,
        'Allocate intArray in the lua_cc_GLProgram_setUniformLocationWith4iv failed!' },
      { function() p:setUniformLocationWithMatrix3fv(1, {}, 4000000000) end,
        'Allocate matrixArry in the lua_cc_GLProgram_setUniformLocationWithMatrix3fv failed!' },
    }
    for i, c in ipairs(cases) do
      local e = error_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ': ' .. e)
    end
  end)
end)

describe('cc.GLProgramState:setVertexAttribPointer', function()
  it('takes an offset or a table of values, which must match its count', function()
    local state = cc.GLProgramState:create(program())
    state:setVertexAttribPointer('a_position', 2, 0x1406, false, 8, 0)
    state:setVertexAttribPointer('a_position', 2, 0x1406, false, 0, { 0, 0, 1, 1 }, 4)
    assert.is_true(state:getVertexAttribsFlags() > 0)
    local cases = {
      { function() state:setVertexAttribPointer('a_position', 2, 0x1406, false, 0, { 1, 2, 3 }, 4) end,
        'table size is  3,but input size is 4 \n' },
      { function() state:setVertexAttribPointer('a_position', 2, 0x1406, false, 0, { 1 }, -1) end,
        'table size is  1,but input size is -1 \n' },
      { function() state:setVertexAttribPointer('a_position', 2) end,
        member_count('cc.GLProgramState:setVertexAttribPointer', 2, 6) },
    }
    for i, c in ipairs(cases) do
      local e = error_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ': ' .. e)
    end
  end)
end)
