-- The deprecated global API: the value classes CCPoint, CCRect and CCSize,
-- CCArray and CCString, the old matrix-stack functions, the old-name cast and
-- the label classes cc.LabelBMFont and cc.LabelTTF.
local th = require 'testhost'

local support = require('spec_support')
local error_of, ends_with = support.error_of, support.ends_with

-- The argument error of the older binding style: "error in function '<name>'."
-- and the failing argument on the next line.
local function argument_error(s, name)
  assert.is_truthy(s:find("error in function '" .. name .. "'.\n     argument #", 1, true), s)
end

local contains = support.contains

describe('CCPoint, CCRect and CCSize', function()
  it('make plain tables through new, new_local and a call of the class', function()
    for _, make in ipairs({
      function(...) return CCPoint(...) end,
      function(...) return CCPoint:new(...) end,
      function(...) return CCPoint:new_local(...) end,
    }) do
      assert.are.same({x = 1, y = 2}, make(1, 2))
      assert.are.same({x = 0, y = 0}, make())
    end
    assert.are.same({width = 3, height = 4}, CCSize:new(3, 4))
    assert.are.same({width = 0, height = 0}, CCSize())
    assert.are.same({x = 1, y = 2, width = 3, height = 4}, CCRect:new(1, 2, 3, 4))
    assert.are.same({x = 0, y = 0, width = 0, height = 0}, CCRect())
    -- Single precision: 0.1 is stored as the nearest float.
    assert.are_not.equal(0.1, CCPoint(0.1, 0).x)
  end)

  it('refuse other arguments with the error of new', function()
    for _, call in ipairs({
      function() return CCPoint(1) end,
      function() return CCPoint(1, 2, 3) end,
      function() return CCSize('a', 2) end,
      function() return CCRect(1, 2, 3) end,
      function() return CCPoint.new(1, 2) end,
    }) do
      argument_error(error_of(call), 'new')
    end
  end)
end)

describe('CCArray', function()
  it('holds engine objects, 0-based, and gives them back under their own type', function()
    local a = CCArray:create()
    assert.are.equal(0, a:count())
    assert.are.equal('CCArray', bridge.type(a))
    local node, sprite = cc.Node:create(), cc.Sprite:create()
    a:addObject(node)
    a:addObject(sprite)
    assert.are.equal(2, a:count())
    assert.are.equal(node, a:objectAtIndex(0))
    assert.are.equal('cc.Sprite', bridge.type(a:objectAtIndex(1)))
    assert.are.equal(sprite, a:lastObject())
    assert.are.equal(1, a:indexOfObject(sprite))
    assert.are.equal(4294967295, a:indexOfObject(cc.Node:create()))
    assert.is_nil(a:objectAtIndex(2))
    assert.is_nil(a:objectAtIndex(-1))
    assert.is_true(a:containsObject(node))

    a:insertObject(cc.Layer:create(), 1)
    assert.are.equal('cc.Layer', bridge.type(a:objectAtIndex(1)))
    a:exchangeObjectAtIndex(0, 2)
    assert.are.equal(sprite, a:objectAtIndex(0))
    a:exchangeObject(sprite, node)
    assert.are.equal(node, a:objectAtIndex(0))
    a:reverseObjects()
    assert.are.equal(node, a:lastObject())
    a:replaceObjectAtIndex(0, node)
    assert.are.equal(node, a:objectAtIndex(0))
    a:fastRemoveObjectAtIndex(0)
    assert.are.equal(2, a:count())
    assert.are.equal(node, a:objectAtIndex(0), 'the last element took the place')
    a:removeObject(node)
    assert.are.equal(1, a:count())
    a:removeLastObject()
    assert.are.equal(0, a:count())
    assert.is_nil(a:lastObject())
    assert.is_nil(a:randomObject())

    local b = CCArray:createWithObject(node)
    local c = CCArray:createWithArray(b)
    assert.is_true(b:isEqualToArray(c))
    c:addObjectsFromArray(b)
    assert.are.equal(2, c:count())
    c:removeObjectsInArray(b)
    assert.are.equal(1, c:count(), 'each element of the other array once')
    local d = CCArray:createWithCapacity(8)
    assert.is_true(d:capacity() >= 8)
    d:addObject(node)
    d:reduceMemoryFootprint()
    assert.are.equal(node, d:randomObject())
    d:removeAllObjects()
    assert.are.equal(0, d:count())
  end)

  it('tests every argument and the end of the arguments', function()
    local a = CCArray:create()
    local err = error_of(function() a:addObject(cc.Node:create(), 1) end)
    argument_error(err, 'addObject')
    contains(err, '#3')
    argument_error(error_of(function() a:objectAtIndex('x') end), 'objectAtIndex')
    argument_error(error_of(function() a:addObject(io.stdout) end), 'addObject')
    argument_error(error_of(function() CCArray.create() end), 'create')
    contains(error_of(function() CCArray.count(nil) end), "invalid 'self' in function 'count'")
    -- CCArray has no base: the node functions are not there.
    assert.is_nil(a.getChildren)
  end)

  it('reads property-list arrays', function()
    local path = cc.FileUtils:getInstance():getWritablePath() .. 'pdeprecated_list.plist'
    local f = assert(io.open(path, 'w'))
    f:write('<plist><array><string>a</string><integer>7</integer><array><string>b</string></array></array></plist>')
    f:close()
    local a = CCArray:createWithContentsOfFile(path)
    assert.are.equal(3, a:count())
    -- Strings and arrays are not in the type maps: they come back as cc.Ref.
    assert.are.equal('cc.Ref', bridge.type(a:objectAtIndex(0)))
    assert.is_nil(CCArray:createWithContentsOfFile(path .. '.missing'))
  end)
end)

describe('CCString', function()
  it('converts its text', function()
    local s = CCString:create('42.5')
    assert.are.equal('CCString', bridge.type(s))
    assert.are.same({42, 42, 42.5, 42.5, true, '42.5', 4},
      {s:intValue(), s:uintValue(), s:floatValue(), s:doubleValue(), s:boolValue(), s:getCString(), s:length()})
    assert.are.equal(0, s:compare('42.5'))
    assert.is_false(CCString:create('0'):boolValue())
    assert.is_false(s:isEqual(nil))
    argument_error(error_of(function() s:isEqual(CCString:create('42.5')) end), 'isEqual')
    contains(error_of(function() CCString.intValue(nil) end), "invalid 'self' in function 'intValue'")
    argument_error(error_of(function() s:compare() end), 'compare')
  end)

  it('takes at most the bytes of its text', function()
    assert.are.equal('ab', CCString:createWithData('abcd', 2):getCString())
    assert.are.equal('abcd', CCString:createWithData('abcd', 100):getCString())
    assert.are.equal(4, CCString:createWithData('ab\0d', 4):length())
    local path = cc.FileUtils:getInstance():getWritablePath() .. 'pdeprecated_text.txt'
    local f = assert(io.open(path, 'w'))
    f:write('hello')
    f:close()
    assert.are.equal('hello', CCString:createWithContentsOfFile(path):getCString())
    assert.is_nil(CCString:createWithContentsOfFile(path .. '.missing'))
  end)
end)

describe('the old matrix-stack functions', function()
  it('push, translate, load and pop the model-view matrix', function()
    local director = cc.Director:getInstance()
    local MV = 0
    local before = director:getMatrix(MV)
    kmGLPushMatrix()
    kmGLTranslatef(3, 4, 5)
    local moved = director:getMatrix(MV)
    assert.are.same({before[13] + 3, before[14] + 4, before[15] + 5}, {moved[13], moved[14], moved[15]})
    local m = {}
    for i = 1, 16 do m[i] = i end
    kmGLLoadMatrix(m)
    assert.are.same(m, director:getMatrix(MV))
    -- A longer table: its first 16 entries.
    m[17] = 99
    kmGLLoadMatrix(m)
    assert.are.equal(16, #director:getMatrix(MV))
    argument_error(error_of(function() kmGLLoadMatrix({1, 2, 'x'}) end), 'kmGLLoadMatrix')
    assert.are.same({1, 2, 3}, {director:getMatrix(MV)[1], director:getMatrix(MV)[2], director:getMatrix(MV)[3]})
    kmGLPopMatrix()
    assert.are.same(before, director:getMatrix(MV))
    argument_error(error_of(function() kmGLTranslatef(1, 2) end), 'kmGLTranslatef')
    argument_error(error_of(function() kmGLPushMatrix(1) end), 'kmGLPushMatrix')
    argument_error(error_of(function() kmGLPopMatrix(1) end), 'kmGLPopMatrix')
  end)
end)

describe('bridge.cast with old type names', function()
  it('maps plain class names and passes module names through', function()
    local sprite = cc.Sprite:create()
    assert.are.equal(sprite, bridge.cast(sprite, 'Node'))
    assert.are.equal(sprite, bridge.cast(sprite, 'Sprite'))
    assert.are.equal(sprite, bridge.cast(sprite, 'cc.Sprite'))
    assert.is_nil(bridge.cast(cc.Node:create(), 'Sprite'), 'a node is no sprite')
    assert.is_nil(bridge.cast(nil, 'CCNode'))
    assert.is_nil(bridge.cast(sprite, 'CC'))
    -- The rest of an old name is no type name: nil, and never a cast around the class check.
    assert.is_nil(bridge.cast(sprite, 'CCSprite'))
    assert.is_nil(bridge.cast(cc.Node:create(), 'CCcc.Sprite'))
    assert.are.equal(sprite, bridge.cast(sprite, 'CCcc.Sprite'))
    local s = CCString:create('x')
    assert.are.equal('CCString', bridge.type(bridge.cast(s, 'CCString')))
  end)
end)

-- A bitmap font of one page: 'A' and 'B', 8 points wide, 16 high.
local function write_font()
  local dir = cc.FileUtils:getInstance():getWritablePath()
  local rt = cc.RenderTexture:create(32, 16)
  rt:beginWithClear(1, 1, 1, 1)
  rt:endToLua()
  assert.is_true(rt:saveToFile('pdeprecated_font.png', 1, true))
  local f = assert(io.open(dir .. 'pdeprecated_font.fnt', 'w'))
  f:write('common lineHeight=16\npage id=0 file="pdeprecated_font.png"\n',
    'char id=65 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=8\n',
    'char id=66 x=8 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=8\n',
    'char id=32 x=16 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8\n')
  f:close()
  return dir .. 'pdeprecated_font.fnt'
end

describe('cc.LabelBMFont', function()
  it('shows its text in the font and follows it in size', function()
    local font = write_font()
    local label = cc.LabelBMFont:create('AB', font)
    assert.are.equal('cc.LabelBMFont', bridge.type(label))
    assert.are.equal('AB', label:getString())
    assert.are.equal(font, label:getFntFile())
    assert.are.same({width = 16, height = 16}, label:getContentSize())
    label:setString('ABAB')
    assert.are.equal(32, label:getContentSize().width)
    assert.are.equal('cc.Sprite', bridge.type(label:getLetter(0)))
    assert.is_nil(label:getLetter(10))
    label:setBlendFunc({src = 1, dst = 0})
    assert.are.same({src = 1, dst = 0}, label:getBlendFunc())
    label:setOpacityModifyRGB(true)
    assert.is_true(label:isOpacityModifyRGB())
    label:setWidth(20)
    label:setString('AB AB')
    assert.are.equal(2 * 16, label:getContentSize().height, 'wrapped into two lines')
    assert.is_true(cc.LabelBMFont:new():initWithString('A', font, 0, 0, {x = 0, y = 0}))
    assert.is_false(cc.LabelBMFont:new():initWithString('A', font .. '.missing'))
    assert.is_nil(cc.LabelBMFont:create('A', font .. '.missing'))
    assert.are.equal('cc.LabelBMFont', bridge.type(cc.LabelBMFont:create()))
  end)

  it('draws its text', function()
    local label = cc.LabelBMFont:create('A', write_font())
    label:ignoreAnchorPointForPosition(true)
    local rt = cc.RenderTexture:create(32, 16)
    rt:beginWithClear(0, 0, 0, 0)
    label:visit()
    rt:endToLua()
    local image = rt:newImage(true)
    assert.are.equal(255, image:getRGB(4, 8, 3), 'inside the letter')
    assert.are.equal(0, image:getRGB(20, 8, 3), 'beside it')
    image:release()
  end)

  it('counts its arguments and returns nothing for arguments that do not convert', function()
    local font = write_font()
    local label = cc.LabelBMFont:create('AB', font)
    assert.are.equal('cc.LabelBMFont:create has wrong number of arguments: 1, was expecting 2',
      error_of(function() cc.LabelBMFont:create('A') end):match('cc%.LabelBMFont.*$'))
    assert.is_true(ends_with(error_of(function() cc.LabelBMFont:create('A', font, 'x') end),
      'cc.LabelBMFont:create has wrong number of arguments: 3, was expecting 2'))
    assert.is_true(ends_with(error_of(function() label:setString() end),
      support.member_count('cc.LabelBMFont:setString', 0, 1)))
    assert.is_true(ends_with(error_of(function() label:setBlendFunc(1, 2) end),
      support.member_count('cc.LabelBMFont:setBlendFunc', 2, 1)))
    assert.is_true(ends_with(error_of(function() cc.LabelBMFont:new(1) end),
      support.member_count('cc.LabelBMFont:new', 1, 0)))
    assert.are.equal(0, select('#', label:setWidth('wide')))
    assert.are.equal(0, select('#', label:getLetter('x')))
    label:setBlendFunc(7)
    assert.are.same({src = 1, dst = 771}, label:getBlendFunc(), 'a non-table leaves the blend function')
    contains(error_of(function() cc.LabelBMFont.getString(cc.Node:create()) end), 'invalid self')
  end)
end)

describe('cc.LabelTTF', function()
  it('creates with centred text and initialises left-aligned', function()
    local label = cc.LabelTTF:create('hello', 'Arial', 20)
    assert.are.equal('cc.LabelTTF', bridge.type(label))
    assert.are.same({1, 0}, {label:getHorizontalAlignment(), label:getVerticalAlignment()})
    assert.are.same({width = 0, height = 0}, label:getDimensions())
    assert.are.same({'hello', 'Arial', 20}, {label:getString(), label:getFontName(), label:getFontSize()})
    assert.is_true(label:getContentSize().width > 0)
    local other = cc.LabelTTF:new()
    assert.is_true(other:initWithString('hi', 'Arial', 12))
    assert.are.equal(0, other:getHorizontalAlignment())
    local sized = cc.LabelTTF:create('x', 'Arial', 12, {width = 100, height = 40}, 2, 1)
    assert.are.same({width = 100, height = 40}, sized:getContentSize())
    assert.are.same({2, 1}, {sized:getHorizontalAlignment(), sized:getVerticalAlignment()})
  end)

  it('keeps its settings and font definition', function()
    local label = cc.LabelTTF:create('abc', 'Arial', 12)
    label:setFontSize(30)
    label:setFontSize('big')
    assert.are.equal(30, label:getFontSize(), 'a string that is not numeric leaves the size')
    label:setFontName('Courier')
    label:setDimensions({width = 50, height = 20})
    label:setHorizontalAlignment(2)
    label:setVerticalAlignment(2)
    label:setFontFillColor({r = 10, g = 20, b = 30})
    label:enableStroke({r = 1, g = 2, b = 3}, 2)
    label:enableShadow({width = 2, height = -2}, 0.5, 1)
    local def = label:getTextDefinition()
    assert.are.same({'Courier', 30, 2, 2}, {def.fontName, def.fontSize, def.fontAlignmentH, def.fontAlignmentV})
    assert.are.same({r = 10, g = 20, b = 30}, def.fontFillColor)
    assert.is_true(def.shadowEnabled)
    assert.is_true(def.strokeEnabled)
    label:disableShadow()
    label:disableStroke(false)
    def = label:getTextDefinition()
    assert.is_false(def.shadowEnabled)
    assert.is_false(def.strokeEnabled)
    local made = cc.LabelTTF:createWithFontDefinition('x', def)
    assert.are.equal('Courier', made:getFontName())
    assert.is_true(cc.LabelTTF:new():initWithStringAndTextDefinition('y', def))
    label:setFlippedX(true)
    label:setFlippedY(true)
    label:setBlendFunc({src = 770, dst = 1})
    assert.are.same({src = 770, dst = 1}, label:getBlendFunc())
  end)

  it('counts its arguments with its own messages', function()
    local label = cc.LabelTTF:create('abc', 'Arial', 12)
    assert.is_true(ends_with(error_of(function() cc.LabelTTF:create('a', 'b') end),
      'cc.LabelTTF:create has wrong number of arguments: 2, was expecting 3'))
    assert.is_true(ends_with(error_of(function() cc.LabelTTF:create('a', 'b', 'c') end),
      'cc.LabelTTF:create has wrong number of arguments: 3, was expecting 3'))
    assert.is_true(ends_with(error_of(function() cc.LabelTTF:createWithFontDefinition('a') end),
      support.static_count('cc.LabelTTF:createWithFontDefinition', 1, 2)))
    assert.is_true(ends_with(error_of(function() label:enableShadow({width = 1, height = 1}) end),
      support.member_count('cc.LabelTTF:enableShadow', 1, 3)))
    assert.is_true(ends_with(error_of(function() label:disableShadow(true, 1) end),
      support.member_count('cc.LabelTTF:disableShadow', 2, 0)))
    assert.is_true(ends_with(error_of(function() label:initWithString('a') end),
      support.member_count('cc.LabelTTF:initWithString', 1, 3)))
    assert.are.equal(0, select('#', label:initWithString('a', 'b', 'c')))
    assert.are.equal(0, select('#', label:createWithFontDefinition('a', 5)))
  end)
end)

describe('the deprecated label classes under hostile arguments', function()
  it('never reach the engine with a dead or foreign self', function()
    for _, name in ipairs({'LabelBMFont', 'LabelTTF'}) do
      local class = cc[name]
      local dead = class:new()
      th.drain()
      for key, fn in pairs(class) do
        if type(fn) == 'function' and key ~= 'new' and key ~= 'create' and key ~= 'createWithFontDefinition'
          and key:sub(1, 1) ~= '.' then
          for _, self in ipairs({dead, cc.Node:create(), 5, 'x', io.stdout}) do
            local ok = pcall(fn, self, {}, 1, 'x')
            assert.is_false(ok, name .. '.' .. key)
          end
        end
      end
    end
  end)
end)

describe('the deprecated global classes under hostile arguments', function()
  it('raise an error or return for every function, never reach a dead object', function()
    local dead = CCArray:create()
    local deadString = CCString:create('x')
    th.drain()
    assert.is_true(bridge.isnull(dead))
    local values = {false, 0, -1, 2.5, 'x', {}, io.stdout, dead, deadString, cc.Node:create(), true}
    for _, class in ipairs({CCArray, CCString, CCPoint, CCRect, CCSize}) do
      for key, fn in pairs(class) do
        if type(fn) == 'function' and key:sub(1, 1) ~= '.' then
          for _, first in ipairs({class, dead, deadString, 7, 'x', io.stdout}) do
            for _, second in ipairs(values) do
              pcall(fn, first, second, second)
              pcall(fn, first, second)
            end
            pcall(fn, first)
          end
          -- A dead self is refused as a missing one.
          if key ~= 'create' and key:sub(1, 6) ~= 'create' and key ~= 'new' and key ~= 'new_local' then
            local target = class == CCString and deadString or dead
            local ok, err = pcall(fn, target)
            if class == CCArray or class == CCString then
              assert.is_false(ok, key)
              assert.is_truthy(tostring(err):find("invalid 'self'", 1, true) or tostring(err):find('error in function', 1, true), key)
            end
          end
        end
      end
    end
  end)
end)
