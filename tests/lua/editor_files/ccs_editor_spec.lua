-- Module "ccs", cc.CSLoader, the script-defined widget reader and the builder
-- proxy, over the small editor files in editor/: an armature plays and sends
-- its movement and frame events, a node file builds its widget tree and its
-- timeline calls back at its event frame, a custom widget's options arrive as
-- JSON text, a builder file hands its member variables and selectors to the
-- proxy, and bad files are refused with one log line and nil.
local spec = require 'spec_support'
local testhost = require 'testhost'

local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
testhost.step(1)


describe('ccs.Armature', function()
  local manager = ccs.ArmatureDataManager:getInstance()
  manager:addArmatureFileInfo('editor/knight.json')

  it('plays a movement and sends start, frame events and complete in order', function()
    local armature = ccs.Armature:create('knight')
    assert.are.equal('ccs.Armature', bridge.type(armature))
    scene:addChild(armature)
    local events = {}
    local animation = armature:getAnimation()
    assert.are.equal('ccs.ArmatureAnimation', bridge.type(animation))
    animation:setMovementEventCallFunc(function(a, kind, id)
      assert.are.equal(armature, a)
      events[#events + 1] = 'movement ' .. kind .. ' ' .. id
    end)
    animation:setFrameEventCallFunc(function(bone, name, origin, current)
      assert.are.equal('ccs.Bone', bridge.type(bone))
      events[#events + 1] = string.format('frame %s %q %d', bone:getName(), name, origin)
    end)
    animation:play('swing')
    assert.are.equal('swing', animation:getCurrentMovementID())
    testhost.step(20)
    assert.are.same({'movement 0 swing', 'frame sword "hit" 3', 'movement 1 swing'}, events)
    -- The body moved toward x 50 with its key frames.
    assert.is_true(armature:getBone('body'):getNodeToArmatureTransform()[13] > 40)
    armature:removeFromParent()
  end)

  it('sends later events to the second function only, and survives removal in a callback', function()
    local armature = ccs.Armature:create('knight')
    scene:addChild(armature)
    local first, second = 0, 0
    local animation = armature:getAnimation()
    animation:setMovementEventCallFunc(function() first = first + 1 end)
    animation:setMovementEventCallFunc(function(a, kind)
      second = second + 1
      if kind == 1 then a:removeFromParent() end
    end)
    animation:play('swing')
    testhost.step(20)
    testhost.drain()
    collectgarbage()
    testhost.step(2)
    assert.are.equal(0, first)
    assert.are.equal(2, second)
  end)

  it('frees the callback functions with the armature', function()
    local weak = setmetatable({}, {__mode = 'v'})
    do
      local armature = ccs.Armature:create('knight')
      local movement, frame = function() end, function() end
      weak[1], weak[2] = movement, frame
      armature:getAnimation():setMovementEventCallFunc(movement)
      armature:getAnimation():setFrameEventCallFunc(frame)
    end
    testhost.drain()
    collectgarbage()
    collectgarbage()
    assert.is_nil(weak[1])
    assert.is_nil(weak[2])
  end)

  it('takes a string for a callback without calling Lua', function()
    local armature = ccs.Armature:create('knight')
    scene:addChild(armature)
    armature:getAnimation():setFrameEventCallFunc('not a function')
    armature:getAnimation():play('swing')
    testhost.step(20)
    armature:removeFromParent()
  end)

  it('checks names, indexes and counts', function()
    local armature = ccs.Armature:create('knight')
    local animation = armature:getAnimation()
    assert.is_nil(armature:getBone('nobody'))
    assert.is_nil(ccs.Armature:create('nobody'))
    animation:playWithIndex(99)
    animation:play('nothing')
    assert.are.equal(2, animation:getMovementCount())
    animation:playWithIndexes({'skipped', 1})
    assert.are.equal('idle', animation:getCurrentMovementID())
    animation:playWithNames({'swing', 7})
    assert.are.equal('swing', animation:getCurrentMovementID())
    assert.are.equal(spec.member_count('ccs.ArmatureAnimation:play', 4, 1),
      spec.error_of(animation.play, animation, 'swing', 1, 1, 1):match('ccs.ArmatureAnimation:play.*'))
    assert.is_true(spec.ends_with(spec.error_of(ccs.Armature.create, ccs.Armature, 'a', 'b'),
      'ccs.Armature:create has wrong number of arguments: 2, was expecting 2'))
    assert.is_true(spec.ends_with(spec.error_of(manager.addArmatureFileInfoAsync, manager, 'a', 'b', 'c'),
      "'addArmatureFileInfoAsync' function of ArmatureDataManager has wrong number of arguments: 3, was expecting 2\n"))
    local bone = ccs.Bone:create('b')
    bone:setIgnoreMovementBoneData(1)
    assert.is_true(bone:getIgnoreMovementBoneData())
    bone:setIgnoreMovementBoneData(nil)
    assert.is_false(bone:getIgnoreMovementBoneData())
    assert.are.same({}, bone:getDisplayManager():getDecorativeDisplayList())
    assert.is_true(spec.ends_with(spec.error_of(ccs.Bone.new, ccs.Bone, 1), spec.member_count('ccs.Bone:Bone', 1, 0)))
    assert.is_nil(rawget(getmetatable(animation), 'retain'))
    assert.is_nil(animation.retain)
  end)

  it('refuses a bad armature file with one line and adds nothing', function()
    testhost.clear_log()
    manager:addArmatureFileInfo('editor/bad_armature.json')
    assert.are.equal(1, spec.log_count('editor file editor/bad_armature.json'))
    assert.is_nil(manager:getArmatureData('broken'))
  end)

  it('reports asynchronous loading progress', function()
    local percents = {}
    manager:addArmatureFileInfoAsync('editor/knight.json', function(p) percents[#percents + 1] = p end)
    testhost.step(3)
    assert.are.same({1}, percents)
  end)
end)

describe('cc.CSLoader', function()
  it('builds a node tree with widgets found by name', function()
    local root = cc.CSLoader:createNode('editor/panel.json')
    assert.is_not_nil(root)
    local box = root:getChildByName('box')
    assert.is_not_nil(box)
    local ok = box:getChildByName('okButton')
    assert.is_not_nil(ok)
    assert.are.same({width = 40, height = 20}, ok:getContentSize())
    assert.is_not_nil(box:getChildByName('caption'))
    assert.is_not_nil(box:getChildByName('sound'))
  end)

  it('builds widgets that take touches where the file puts them', function()
    if not (ccui and ccui.Button) then return pending('widgets reach scripts through module ccui') end
    local root = cc.CSLoader:createNode('editor/panel.json')
    scene:addChild(root)
    local ok = root:getChildByName('box'):getChildByName('okButton')
    assert.are.equal('ccui.Button', bridge.type(ok))
    local clicks = 0
    ok:addClickEventListener(function() clicks = clicks + 1 end)
    testhost.step(1)
    local h = cc.Director:getInstance():getWinSize().height
    testhost.touch('began', 1, 50, h - 50)
    testhost.touch('ended', 1, 50, h - 50)
    testhost.touch('began', 1, 400, h - 300)
    testhost.touch('ended', 1, 400, h - 300)
    assert.are.equal(1, clicks)
    root:removeFromParent()
  end)

  it('plays a timeline that calls back at its event frame', function()
    local root = cc.CSLoader:createNode('editor/panel.json')
    scene:addChild(root)
    local timeline = cc.CSLoader:createTimeline('editor/panel.json')
    assert.are.equal('ccs.ActionTimeline', bridge.type(timeline))
    local seen = {}
    timeline:setFrameEventCallFunc(function(frame)
      seen[#seen + 1] = {bridge.type(frame), frame:getEvent(), timeline:getCurrentFrame()}
    end)
    root:runAction(timeline)
    timeline:gotoFrameAndPlay(0, false)
    testhost.step(15)
    assert.are.same({{'ccs.EventFrame', 'halfway', 10}}, {seen[1]})
    local marker = root:getChildByName('marker')
    assert.is_true(marker:getPositionX() > 40 and marker:getPositionX() < 90)
    -- The last-frame callback is not kept: one line says so, once.
    testhost.clear_log()
    timeline:setLastFrameCallFunc(function() error('never called') end)
    timeline:setLastFrameCallFunc(function() error('never called') end)
    assert.are.same({ 'ccs.ActionTimeline:setLastFrameCallFunc: the Lua function is not kept and is never called; '
      .. 'no handler registration serves instead' }, testhost.log())
    root:removeFromParent()
  end)

  it('frees a timeline frame callback with its timeline and when another replaces it', function()
    local weak = setmetatable({}, {__mode = 'k'})
    local held = spec.held_functions()
    do
      for _ = 1, 20 do
        local timeline = cc.CSLoader:createTimeline('editor/panel.json')
        local captured = {}
        local f = function() return captured end
        weak[f], weak[captured] = true, true
        timeline:setFrameEventCallFunc(f)
      end
      local kept = cc.CSLoader:createTimeline('editor/panel.json')
      kept:retain()
      local replaced = function() end
      weak[replaced] = true
      kept:setFrameEventCallFunc(replaced)
      local last = function() end
      kept:setFrameEventCallFunc(last)
      replaced = nil
      testhost.drain()
      collectgarbage()
      collectgarbage()
      assert.are.equal(1, spec.held_functions() - held, 'only the callback of the kept timeline is held')
      local root = cc.CSLoader:createNode('editor/panel.json')
      scene:addChild(root)
      local seen = 0
      kept:setFrameEventCallFunc(function() seen = seen + 1 end)
      root:runAction(kept)
      kept:gotoFrameAndPlay(0, false)
      testhost.step(15)
      assert.are.equal(1, seen, 'the newest callback runs')
      root:removeFromParent()
      kept:release()
    end
    testhost.drain()
    collectgarbage()
    collectgarbage()
    assert.is_nil(next(weak), 'a callback or what it captured outlived its timeline')
    assert.are.equal(held, spec.held_functions())
  end)

  it('refuses bad files with one line naming the file, and nil', function()
    local cases = {
      {'editor/missing.json', 'cannot be found'},
      {'editor/malformed.json', 'malformed JSON'},
      {'editor/wrong_type.json', "field 'root.children[0].x'"},
      {'editor/unknown_kind.json', "unknown node kind 'Teapot'"},
      {'editor/cycle_a.json', 'cycle'},
    }
    for _, c in ipairs(cases) do
      testhost.clear_log()
      assert.is_nil(cc.CSLoader:createNode(c[1]), c[1])
      local lines = testhost.log()
      assert.are.equal(1, #lines, c[1] .. ': ' .. table.concat(lines, ' | '))
      assert.is_truthy(lines[1]:find(c[2], 1, true), lines[1])
    end
    assert.is_nil(cc.CSLoader:getInstance():createNodeWithFlatBuffersFile('editor/panel.csb'))
  end)

  it('keeps its singleton, owns loaders made with new, and counts its arguments', function()
    local a, b = cc.CSLoader:getInstance(), cc.CSLoader:getInstance()
    assert.are.equal(a, b)
    local own = cc.CSLoader:new()
    own:setRecordJsonPath(true)
    assert.is_true(own:isRecordJsonPath())
    own = nil
    collectgarbage()
    assert.are.equal(0, select('#', cc.CSLoader:createTimeline({})))
    assert.is_true(spec.ends_with(spec.error_of(cc.CSLoader.createTimeline, cc.CSLoader),
      spec.static_count('cc.CSLoader:createTimeline', 0, 1)))
  end)

  it('reads UI files into widgets', function()
    if not (ccui and ccui.Widget) then return pending('widgets reach scripts through module ccui') end
    local widget = ccs.GUIReader:getInstance():widgetFromJsonFile('editor/menu.json')
    assert.is_not_nil(widget)
    assert.are.equal('menuPanel', widget:getName())
    assert.is_not_nil(widget:getChildByName('start'))
    assert.is_nil(ccs.GUIReader:getInstance():widgetFromJsonFile('editor/panel.json'))
  end)

  it('reads a version as an integer, held to the int range', function()
    local reader = ccs.GUIReader:getInstance()
    local cases = {
      { '1.2.3.4', 1234 },
      { '1.6.0.0', 1600 },
      { '2.1', 2100 },
      { '', 0 },
      { 'x.y', 0 },
      { '3000000.0.0.0', 2147483647 },
      { '-3000000.0.0.0', -2147483648 },
      { '2147483647.2147483647.2147483647.2147483647', 2147483647 },
      { '99999999999999999999999.1', 2147483647 },
      { '0.0.0.2147483647', 2147483647 },
      { '-1.0.0.0', -1000 },
    }
    for _, c in ipairs(cases) do
      assert.are.equal(c[2], reader:getVersionInteger(c[1]), c[1])
    end
  end)
end)

describe('ccs.CustomGUIReader', function()
  it('creates the widget through the script and hands it its options as JSON text', function()
    local calls = {}
    local reader = ccs.CustomGUIReader:create('StarWidget', function()
      local node = cc.Node:create()
      calls[#calls + 1] = 'create'
      return node
    end, function(class, widget, options)
      calls[#calls + 1] = {class, bridge.type(widget), options}
    end)
    assert.are.equal('ccs.CustomGUIReader', bridge.type(reader))
    local root = cc.CSLoader:createNode('editor/custom.json')
    assert.is_not_nil(root)
    assert.is_not_nil(root:getChildByName('star'))
    assert.are.same({'create', {'StarWidget', 'cc.Node',
      '{"count":3,"flags":[true,null],"label":"say \\"hi\\"","ratio":0.123457}'}}, calls)
  end)

  it('calls the set-properties function after the common members, and what it sets stays', function()
    local seen
    local reader = ccs.CustomGUIReader:create('SizedWidget', function()
      return ccui.Widget:create()
    end, function(class, widget, options)
      local size = widget:getContentSize()
      seen = { widget:getName(), widget:getPositionX(), widget:getPositionY(), size.width, size.height }
      widget:setPositionX(77)
      widget:setName('renamed')
    end)
    local text = '{"kind":"node","root":{"class":"Node","children":[{"class":"SizedWidget","name":"sized",'
      .. '"x":10,"y":20,"width":30,"height":40,"customOptions":{}}]}}'
    local root = cc.CSLoader:getInstance():loadNodeWithContent(text)
    assert.is_not_nil(root)
    assert.are.same({ 'sized', 10, 20, 30, 40 }, seen)
    local widget = root:getChildByName('renamed')
    assert.is_not_nil(widget)
    assert.are.equal(77, widget:getPositionX())
    assert.are.same({ width = 30, height = 40 }, widget:getContentSize())
    reader:release()
  end)

  it('gives no widget for a create function that returns a number, and counts its arguments', function()
    local reader = ccs.CustomGUIReader:create(42, function() return 1 end, nil)
    testhost.clear_log()
    local text = '{"kind":"node","root":{"class":"42"}}'
    assert.is_nil(cc.CSLoader:getInstance():loadNodeWithContent(text))
    assert.are.equal(1, #testhost.log())
    assert.is_true(spec.ends_with(spec.error_of(ccs.CustomGUIReader.create, ccs.CustomGUIReader, 'x'),
      'ccs.CustomGUIReader:create has wrong number of arguments: 1, was expecting 3'))
  end)

  it('leaves no entry and no function behind once released', function()
    local weak = setmetatable({}, {__mode = 'v'})
    local create, props = function() return cc.Node:create() end, function() end
    weak[1], weak[2] = create, props
    local reader = ccs.CustomGUIReader:create('GoneWidget', create, props)
    create, props = nil, nil
    reader:release()
    collectgarbage()
    collectgarbage()
    assert.is_nil(weak[1])
    assert.is_nil(weak[2])
    testhost.clear_log()
    assert.is_nil(cc.CSLoader:getInstance():loadNodeWithContent('{"kind":"node","root":{"class":"GoneWidget"}}'))
    assert.are.equal(1, spec.log_count("unknown node kind 'GoneWidget'"))
  end)
end)

describe('cc.CCBProxy', function()
  it('reads a builder file with the proxy as owner and wires a menu selector', function()
    local proxy = cc.CCBProxy:create()
    local reader = proxy:createCCBReader()
    assert.are.equal('cc.CCBReader', bridge.type(reader))
    local root = proxy:readCCBFromFile('editor/pause.json', reader, true)
    assert.are.equal('cc.Layer', bridge.type(root))
    assert.are.same({'titleLabel'}, reader:getOwnerOutletNames())
    assert.are.same({'onResume'}, reader:getOwnerCallbackNames())
    local label = reader:getOwnerOutletNodes()[1]
    assert.are.equal('cc.Label', proxy:getNodeTypeName(label))
    local item = reader:getOwnerCallbackNodes()[1]
    assert.are.equal('cc.MenuItemFont', proxy:getNodeTypeName(item))
    local taps = 0
    proxy:setCallback(item, function() taps = taps + 1 end)
    item:activate()
    assert.are.equal(1, taps)
  end)

  it('reads without the proxy as owner when asked', function()
    local proxy = cc.CCBProxy:create()
    local root = proxy:readCCBFromFile('editor/pause.json', proxy:createCCBReader(), false)
    assert.are.equal('pauseLayer', root:getName())
  end)

  it('names node types and refuses what it cannot read', function()
    local proxy = cc.CCBProxy:create()
    assert.are.equal('No Support', proxy:getNodeTypeName(cc.Node:create()))
    assert.are.equal('cc.Sprite', proxy:getNodeTypeName(cc.Sprite:create()))
    assert.are.equal('cc.LayerColor', proxy:getNodeTypeName(cc.LayerColor:create()))
    assert.are.equal('cc.LayerGradient', proxy:getNodeTypeName(cc.LayerGradient:create()))
    assert.is_nil(proxy:getNodeTypeName(nil))
    assert.is_nil(proxy:readCCBFromFile('', proxy:createCCBReader()))
    assert.is_nil(proxy:readCCBFromFile('editor/pause.json', nil))
    assert.is_nil(proxy:readCCBFromFile('editor/pause.json', cc.CSLoader:getInstance()))
    local reader = proxy:createCCBReader()
    assert.is_not_nil(reader:load('editor/pause.json'))
    assert.are.equal(0, select('#', reader:load({})))
    assert.is_nil(reader:load('editor/missing.json'))
    local manager = reader:getActionManager()
    assert.are.equal('cc.CCBAnimationManager', bridge.type(manager))
    assert.are.same({}, manager:getSequences())
    assert.is_true(spec.ends_with(spec.error_of(manager.setCallFuncForLuaCallbackNamed, manager, 1),
      spec.manual_count('cc.CCBAnimationManager:setCallFuncForLuaCallbackNamed', 1, 2)))
  end)
end)

describe('ccs data and timeline classes', function()
  it('store data a script builds, under the empty name it has', function()
    local animation, movement = ccs.AnimationData:create(), ccs.MovementData:create()
    local armature, bone = ccs.ArmatureData:create(), ccs.BoneData:create()
    local movementBone = ccs.MovementBoneData:create()
    animation:addMovement(movement)
    armature:addBoneData(bone)
    movement:addMovementBoneData(movementBone)
    local cases = {
      { 'addMovement', 1, animation:getMovementCount() },
      { 'getMovement', movement, animation:getMovement('') },
      { 'addBoneData', bone, armature:getBoneData('') },
      { 'addMovementBoneData', movementBone, movement:getMovementBoneData('') },
    }
    for _, c in ipairs(cases) do assert.are.equal(c[2], c[3], c[1]) end
    -- A second object of the same name replaces the first.
    local other = ccs.MovementData:create()
    animation:addMovement(other)
    assert.are.equal(1, animation:getMovementCount())
    assert.are.equal(other, animation:getMovement(''))
    -- An armature built from data with an unnamed bone refuses that bone and lives.
    local manager = ccs.ArmatureDataManager:getInstance()
    manager:addArmatureData('script_made', armature)
    local made = ccs.Armature:create('script_made')
    if made then assert.is_nil(made:getBone('')) end
    manager:removeArmatureData('script_made')
  end)

  it('keep what scripts give them', function()
    local data = ccs.BaseData:create()
    data:setColor({r = 1, g = 2, b = 3, a = 4})
    assert.are.same({r = 1, g = 2, b = 3, a = 4}, data:getColor())
    assert.is_nil(ccs.AnimationData:create():getMovement('none'))
    assert.are.equal('string', type(ccs.DisplayData:changeDisplayToTexture('a/b.png')))
    local frame = ccs.ColorFrame:create()
    frame:setAlpha(300)
    assert.are.equal(44, frame:getAlpha())
    local timeline = ccs.Timeline:create()
    timeline:addFrame(ccs.PositionFrame:create())
    local event = ccs.EventFrame:create()
    event:setFrameIndex(5)
    timeline:addFrame(event)
    local frames = timeline:getFrames()
    assert.are.equal('ccs.PositionFrame', bridge.type(frames[1]))
    assert.are.equal('ccs.EventFrame', bridge.type(frames[2]))
    local fade = ccs.ActionFadeFrame:new()
    fade:setFrameIndex(3)
    assert.are.equal(3, fade:getFrameIndex())
    assert.is_true(spec.ends_with(spec.error_of(fade.getAction, fade, 1, fade), spec.member_count('ccs.ActionFadeFrame:getAction', 2, 1)))
    local cache = ccs.ActionTimelineCache:getInstance()
    assert.are.equal(cache, ccs.ActionTimelineCache:getInstance())
    local audio = ccs.ComAudio:create()
    assert.is_nil(audio['end'](audio))
    assert.is_true(spec.ends_with(spec.error_of(ccs.ComRender.create, ccs.ComRender, 1),
      'ccs.ComRender:create has wrong number of arguments: 1, was expecting 0'))
  end)
end)
