-- 3D sprites through the bindings: a model read from a small .obj file, its
-- meshes, and the hand-written additions to cc.Sprite3D.
local spec = require 'spec_support'
local error_of = spec.error_of

local MODEL = '../threed/fixtures/shapes.obj'

describe('cc.Sprite3D', function()
  it('reads its meshes from a model file', function()
    local s = cc.Sprite3D:create(MODEL)
    assert.is_not_nil(s)
    assert.are.equal(2, s:getMeshCount())
    assert.are.equal('box', s:getMesh():getName())
    assert.are.equal('tri', s:getMeshByIndex(1):getName())
    assert.is_nil(s:getMeshByName('none'))
    assert.is_nil(s:getSkeleton())
    assert.is_nil(cc.Sprite3D:create('no-such-model.obj'))
  end)

  it('takes a blend function and counts its arguments', function()
    local s = cc.Sprite3D:create(MODEL)
    s:setBlendFunc(1, 0)
    local f = s:getBlendFunc()
    assert.are.equal(1, f.src)
    assert.are.equal(0, f.dst)
    assert.are.equal(1, s:getMesh():getBlendFunc().src)
    assert.is_true(spec.ends_with(error_of(function() s:setBlendFunc(1) end),
      'cc.Sprite3D:setBlendFunc has wrong number of arguments: 1, was expecting 2 \n'))
    assert.is_true(spec.ends_with(error_of(function() s:getMesh():setBlendFunc({ src = 1, dst = 0 }) end),
      "invalid arguments in function 'lua_cc_3d_Mesh_setBlendFunc'"))
  end)

  it('animations and billboards', function()
    assert.is_nil(cc.Animation3D:create('walk.c3b'))
    assert.are.equal('number', type(cc.Animate3D:getTransitionTime()))
    assert.is_not_nil(cc.BillBoard:create())
    assert.are.equal(0, cc.BillBoard:create():getMode())
  end)
end)
