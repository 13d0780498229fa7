-- Direct GL from scripts: cc.GLNode draw handlers run in the render pass with
-- the node's transform, module "gl" compiles, links, uploads and draws into a
-- render texture, its queries read programs back, and cc.DrawPrimitives
-- draws inside a GL node. Pixels are read back from the render texture.
local GL_VERTEX_SHADER, GL_FRAGMENT_SHADER = 0x8B31, 0x8B30
local GL_COMPILE_STATUS, GL_LINK_STATUS = 0x8B81, 0x8B82
local GL_ARRAY_BUFFER, GL_STATIC_DRAW = 0x8892, 0x88E4
local GL_FLOAT, GL_UNSIGNED_SHORT, GL_UNSIGNED_BYTE = 0x1406, 0x1403, 0x1401
local GL_TRIANGLES, GL_RGBA = 4, 0x1908
local GL_FLOAT_MAT4, GL_FLOAT_VEC4 = 0x8B5C, 0x8B52

local spec = require 'spec_support'
local error_of = spec.error_of

local function starts_with(s, head)
  assert.are.equal(head, s:sub(1, #head))
end

-- Draws the node alone into a size x size render texture and returns a
-- function giving the {r, g, b, a} at (x, y), y up.
local function draw(node, size)
  local rt = cc.RenderTexture:create(size, size)
  rt:beginWithClear(0, 0, 0, 0)
  node:visit()
  rt:endToLua()
  local image = rt:newImage()
  return function(x, y)
    local row = size - 1 - y
    return {image:getRGB(x, row, 0), image:getRGB(x, row, 1), image:getRGB(x, row, 2), image:getRGB(x, row, 3)}
  end
end

local function program(vertex, fragment, attributes)
  local function shader(kind, source)
    local s = gl._createShader(kind)
    gl._shaderSource(s, source)
    gl._compileShader(s)
    assert.are.equal(1, gl._getShaderParameter(s, GL_COMPILE_STATUS), gl._getShaderInfoLog(s))
    return s
  end
  local p = gl._createProgram()
  local vs, fs = shader(GL_VERTEX_SHADER, vertex), shader(GL_FRAGMENT_SHADER, fragment)
  gl._attachShader(p, vs)
  gl._attachShader(p, fs)
  for index, name in ipairs(attributes or {}) do gl._bindAttribLocation(p, index - 1, name) end
  gl._linkProgram(p)
  assert.are.equal(1, gl._getProgramParameter(p, GL_LINK_STATUS), gl._getProgramInfoLog(p))
  return p, vs, fs
end

describe('cc.GLNode', function()
  it('calls its draw handler in the render pass with the transform and the flags', function()
    local node = cc.GLNode:create()
    node:setPosition(3, 4)
    local calls, matrix, flags = 0, nil, nil
    node:registerScriptDrawHandler(function() calls = calls + 100 end)
    node:registerScriptDrawHandler(function(m, f) calls = calls + 1; matrix, flags = m, f end)
    draw(node, 8)
    assert.are.equal(1, calls)
    local keys = 0
    for k, v in pairs(matrix) do
      keys = keys + 1
      assert.is_number(v)
    end
    assert.are.equal(16, keys)
    assert.are.same({3, 4}, {matrix[13], matrix[14]})
    assert.are.equal(1, matrix[1])
    assert.are.equal(math.floor(flags), flags)

    node:unregisterScriptDrawHandler()
    draw(node, 8)
    assert.are.equal(1, calls)
  end)

  it('tests its arguments', function()
    local node = cc.GLNode:create()
    starts_with(error_of(cc.GLNode.create, cc.GLNode, 1), "error in function 'create'.")
    starts_with(error_of(cc.GLNode.create, {}), "error in function 'create'.")
    starts_with(error_of(node.registerScriptDrawHandler, node, nil), "error in function 'registerScriptDrawHandler'.")
    starts_with(error_of(node.registerScriptDrawHandler, node, 5), "error in function 'registerScriptDrawHandler'.")
    starts_with(error_of(node.unregisterScriptDrawHandler, node, 1), "error in function 'unregisterScriptDrawHandler'.")
    starts_with(error_of(node.setShaderProgram, node, 5), "error in function 'setShaderProgram'.")
    assert.are.equal("invalid 'self' in function 'setShaderProgram'", error_of(node.setShaderProgram, nil, nil))
    assert.are.equal("invalid 'self' in function 'registerScriptDrawHandler'",
      error_of(node.registerScriptDrawHandler, nil, function() end))
    assert.are.equal("invalid 'self' in function 'unregisterScriptDrawHandler'",
      error_of(node.unregisterScriptDrawHandler, nil))
    node:setShaderProgram(cc.GLProgramCache:getInstance():getGLProgram('ShaderPositionColor'))
    node:setShaderProgram(nil)
    assert.is_nil(node:getGLProgram())
  end)

  it('runs its handler once a frame even when the handler visits the node or an ancestor', function()
    for _, visits in ipairs({'node', 'parent', 'grandparent'}) do
      local grandparent, parent, node = cc.Node:create(), cc.Node:create(), cc.GLNode:create()
      grandparent:addChild(parent)
      parent:addChild(node)
      local visited = ({node = node, parent = parent, grandparent = grandparent})[visits]
      local calls = 0
      node:registerScriptDrawHandler(function()
        calls = calls + 1
        -- Without the once-a-frame rule every visit queues the command again:
        -- the bound keeps that from running forever.
        if calls <= 10 then visited:visit() end
      end)
      draw(grandparent, 4)
      assert.are.equal(1, calls, visits)
      -- The next frame runs it once again.
      draw(grandparent, 4)
      assert.are.equal(2, calls, visits)
    end
  end)

  it('keeps its earlier handler when a new one is refused', function()
    local node = cc.GLNode:create()
    local calls = 0
    node:registerScriptDrawHandler(function() calls = calls + 1 end)
    pcall(node.registerScriptDrawHandler, node, 5)
    draw(node, 4)
    assert.are.equal(1, calls)
  end)
end)

describe('gl', function()
  it('draws a program with buffers and indexes into a render texture', function()
    local node = cc.GLNode:create()
    local inside
    node:registerScriptDrawHandler(function()
      local p = program('attribute vec2 a_pos; void main() { gl_Position = vec4(a_pos, 0.0, 1.0); }',
                        'uniform vec4 u_color; void main() { gl_FragColor = u_color; }', {'a_pos'})
      gl._useProgram(p)
      gl.uniform4f(gl._getUniformLocation(p, 'u_color'), 0, 1, 0, 1)
      local b = gl._createBuffer()
      gl._bindBuffer(GL_ARRAY_BUFFER, b)
      gl.bufferData(GL_ARRAY_BUFFER, 8, {-1, -1, 1, -1, 1, 1, -1, 1}, GL_STATIC_DRAW)
      gl.enableVertexAttribArray(0)
      gl.vertexAttribPointer(0, 2, GL_FLOAT, false, 0, 0)
      gl.drawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 6, {0, 1, 2, 2, 3, 0})
      inside = gl.readPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4)
      gl.disableVertexAttribArray(0)
      gl._bindBuffer(GL_ARRAY_BUFFER, 0)
      gl._deleteBuffer(b)
      gl._useProgram(0)
      gl._deleteProgram(p)
    end)
    local at = draw(node, 4)
    assert.are.same({0, 255, 0, 255}, inside)
    assert.are.same({0, 255, 0, 255}, at(0, 0))
    assert.are.same({0, 255, 0, 255}, at(3, 3))
    assert.are.equal(0, gl.getError())
  end)

  it('reads programs, uniforms and attributes back', function()
    local p, vs, fs = program([[
      attribute vec4 a_pos;
      uniform mat4 m[2];
      uniform float f;
      uniform vec3 v3;
      uniform ivec2 iv;
      void main() { gl_Position = m[0] * m[1] * a_pos * f + vec4(v3, float(iv.x + iv.y)); }
    ]], 'uniform sampler2D s; void main() { gl_FragColor = texture2D(s, vec2(0.5)); }', {'a_pos'})

    local shaders = gl._getAttachedShaders(p)
    table.sort(shaders)
    local expected = {vs, fs}
    table.sort(expected)
    assert.are.same(expected, shaders)
    assert.is_truthy(gl._getShaderSource(fs):find('sampler2D', 1, true))
    assert.is_string(gl._getProgramInfoLog(p))

    local size, kind, name = gl._getActiveAttrib(p, 0)
    assert.are.same({1, GL_FLOAT_VEC4, 'a_pos'}, {size, kind, name})
    local seen = {}
    for i = 0, gl._getProgramParameter(p, 0x8B86) - 1 do  -- GL_ACTIVE_UNIFORMS
      local s, t, n = gl._getActiveUniform(p, i)
      seen[n] = {s, t}
    end
    assert.are.same({2, GL_FLOAT_MAT4}, seen['m[0]'] or seen['m'])

    gl._useProgram(p)
    local second = {}
    for i = 1, 16 do second[i] = i end
    gl.uniformMatrix4fv(gl._getUniformLocation(p, 'm[1]'), false, 16, second)
    gl.uniformMatrix4fv(gl._getUniformLocation(p, 'm[0]'), false, 2, {7, 8})
    gl.uniform1f(gl._getUniformLocation(p, 'f'), 2.5)
    gl.uniform3fv(gl._getUniformLocation(p, 'v3'), 1, 2, {0.5, 0.25})
    gl.uniform2iv(gl._getUniformLocation(p, 'iv'), 1, 2, {3, -4})
    gl._useProgram(0)

    assert.are.same(second, gl._getUniform(p, gl._getUniformLocation(p, 'm[1]')))
    local first = gl._getUniform(p, gl._getUniformLocation(p, 'm[0]'))
    assert.are.same({7, 8, 0, 0}, {first[1], first[2], first[3], first[16]})
    assert.are.same({2.5}, gl._getUniform(p, gl._getUniformLocation(p, 'f')))
    assert.are.same({0.5, 0.25, 0}, gl._getUniform(p, gl._getUniformLocation(p, 'v3')))
    assert.are.same({3, -4}, gl._getUniform(p, gl._getUniformLocation(p, 'iv')))
    starts_with(error_of(gl._getUniform, p, gl._getUniformLocation(p, 's')), "error in function 'glGetUniformfv'.")
    starts_with(error_of(gl._getUniform, p, 99), "error in function 'glGetUniformfv'.")
    assert.are.equal(-1, gl._getUniformLocation(p, 'unused'))
    assert.are.equal(-1, gl._getAttribLocation(p, nil))
    gl._deleteProgram(p)
    gl._deleteShader(vs)
    gl._deleteShader(fs)
  end)

  it('gives empty texts for an empty log, source or name', function()
    local s = gl._createShader(GL_VERTEX_SHADER)
    assert.are.equal('', gl._getShaderSource(s))
    gl._shaderSource(s, nil)
    assert.are.equal('', gl._getShaderSource(s))
    local p = gl._createProgram()
    assert.are.equal('', gl._getProgramInfoLog(p))
    assert.are.same({-1, 4294967295, ''}, {gl._getActiveUniform(p, 0)})
    gl._deleteProgram(p)
    gl._deleteShader(s)
  end)

  it('reports its argument errors with the GL command', function()
    starts_with(error_of(gl.colorMask, true, true, true, false), "error in function 'glColorMask'.")
    starts_with(error_of(gl._createFramebuffer), "error in function 'glGenFramebuffers'.")
    starts_with(error_of(gl._createBuffer, 0), "error in function 'glGenBuffers'.")
    starts_with(error_of(gl.getError, 1), "error in function 'glGetError'.")
    starts_with(error_of(gl.flush, 1), "error in function 'glFlush'.")
    starts_with(error_of(gl.uniformMatrix2fv, 0, false, 4, {}), "error in function 'glUniformMatrix2fv'.")
    starts_with(error_of(gl.uniformMatrix4fv, 0, 0, 16, {}), "error in function 'glUniformMatrix4fv'.")
    starts_with(error_of(gl._getProgramParameter, 0), "error in function 'glGetProgramiv'.")
    starts_with(error_of(gl.getSupportedExtensions, 0), "error in function 'glGetSupportedExtensions'.")
    assert.is_number(gl._createShader('35633'))  -- a numeric string is a number
  end)
end)

describe('cc.DrawPrimitives', function()
  local dp = cc.DrawPrimitives

  it('draws a line, a solid rectangle and a polygon inside a GL node', function()
    local node = cc.GLNode:create()
    node:setPosition(2, 2)
    node:registerScriptDrawHandler(function()
      dp.drawSolidRect({x = 0, y = 0}, {x = 6, y = 4}, {r = 1, g = 0, b = 0, a = 1})
      dp.drawColor4B(0, 0, 255, 255)
      dp.drawLine({x = 0, y = 10.5}, {x = 20, y = 10.5})
      dp.drawSolidPoly({{x = 10, y = 0}, {x = 20, y = 0}, {x = 20, y = 6}, {x = 10, y = 6}}, 4, {r = 0, g = 1, b = 0, a = 1})
      dp.drawColor4F(1, 1, 1, 1)
      dp.drawPoly({{x = 0, y = 16.5}, {x = 20, y = 16.5}, {x = 20, y = 20}}, 3, false)
    end)
    -- The primitives draw in the director's matrices, not in the node's
    -- transform (a handler that wants it loads the matrix it is given).
    local at = draw(node, 32)
    assert.are.same({255, 0, 0, 255}, at(1, 1))
    assert.are.same({255, 0, 0, 255}, at(5, 3))
    assert.are.same({0, 0, 0, 0}, at(7, 1))
    assert.are.same({0, 0, 255, 255}, at(5, 10))
    assert.are.same({0, 255, 0, 255}, at(15, 3))
    assert.are.same({255, 255, 255, 255}, at(12, 16))
    assert.are.same({0, 0, 0, 0}, at(12, 30))
  end)

  it('tests its arguments and point lists', function()
    dp.drawPoints({{x = 1, y = 2}, 'not a point'}, 0)
    starts_with(error_of(dp.drawPoints, {{x = 1, y = 2}}, 2), "error in function 'drawPoints'.")
    starts_with(error_of(dp.drawPoly, {{x = 1, y = 2}}, 1), "error in function 'ccDrawPoly'.")
    starts_with(error_of(dp.drawPoly, {{x = 1, y = 2}}, 2, true), "error in function 'ccDrawPoly'.")
    starts_with(error_of(dp.drawSolidPoly, {{}}, 1e9, {}), "error in function 'drawSolidPoly'.")
    starts_with(error_of(dp.drawCircle, {x = 0, y = 0}, 10, 0, 16), "error in function 'drawCircle'.")
    starts_with(error_of(dp.setPointSize, 'big'), "error in function 'setPointSize'.")
    starts_with(error_of(dp.drawLine, {}, {}, {}), "error in function 'drawLine'.")
    dp.drawCircle({x = 0, y = 0}, 10, 0, 16, nil)
    dp.drawCircle({x = 0, y = 0}, 10, 0, 16, true, 2, 0.5)
    dp.drawSolidCircle({x = 0, y = 0}, 10, 0, 16)
    dp.drawCatmullRom({{x = 0, y = 0}, 5}, 10)
    dp.drawCatmullRom({}, 10)
    dp.drawCardinalSpline({{x = 0, y = 0}, {x = 4, y = 4}}, 0.5, 8)
    dp.drawQuadBezier({}, {x = 1}, {y = 1}, 4)
    dp.drawCubicBezier({}, {}, {}, {}, 4)
    dp.drawPoint({x = 5})
    dp.drawColor4B(255, 0, 0, 256)
  end)

  it('draws with the current colour: alpha keeps the low 8 bits', function()
    local node = cc.GLNode:create()
    node:registerScriptDrawHandler(function()
      dp.drawColor4B(255, 0, 0, 256)
      dp.drawSolidCircle({x = 4, y = 4}, 3, 0, 16)
      dp.drawColor4B(0, 255, 0, 255)
      dp.setPointSize(3)
      dp.drawPoint({x = 12.5})
      dp.drawPoints({{x = 12.5, y = 12.5}}, 1)
    end)
    local at = draw(node, 16)
    assert.are.same({0, 0, 0, 0}, at(4, 4))
    assert.are.same({0, 255, 0, 255}, at(12, 0))
    assert.are.same({0, 255, 0, 255}, at(13, 13))
  end)
end)
