-- The count and conversion messages of hand-made bindings that the specs of
-- their modules do not raise, each exactly as a script reads it: every
-- shape of count message (with "function of <Class>", two spaces, no "has",
-- a leading space, the endings of members and creators) and the conversion
-- message of the runtime's own bindings.
local spec = require 'spec_support'

local function count(text, argc, expected)
  return string.format(text, argc, expected)
end

describe('hand-made binding messages', function()
  setup(spec.running_scene)

  it('give every shape of count message as it stands', function()
    local proxy = cc.CCBProxy:create()
    local scroll = cc.ScrollView:create({width = 10, height = 10})
    local cscroll = cc.CScrollView:create({width = 10, height = 10})
    local table_view = cc.TableView:create({width = 10, height = 10})
    local bone = ccs.Bone:create('b')
    local timeline = ccs.ActionTimeline:create()
    ccs.ArmatureDataManager:getInstance():addArmatureFileInfo('editor/knight.json')
    local animation = ccs.Armature:create('knight'):getAnimation()
    local list = ccui.ListView:create()
    local W = 'wrong number of arguments: %d, was expecting %d'
    local cases = {
      {function() cc.CCBProxy:create(1) end,
       count('cc.CCBProxy:create function of CCBProxy has ' .. W .. '\n', 1, 0)},
      {function() proxy:createCCBReader(1) end,
       count('cc.CCBProxy:createCCBReader function of CCBProxy  has ' .. W .. '\n', 1, 0)},
      {function() proxy:readCCBFromFile() end, count('cc.CCBProxy:readCCBFromFile has ' .. W .. '\n', 0, 2)},
      {function() proxy:getNodeTypeName() end, count(' cc.CCBProxy:getNodeTypeName has ' .. W .. '\n', 0, 1)},
      {function() proxy:setCallback() end, count(' cc.CCBProxy:setCallback has ' .. W .. '\n', 0, 2)},
      {function() scroll:setDelegate(1) end, count("'setDelegate' function of ScrollView " .. W .. '\n', 1, 0)},
      {function() scroll:registerScriptHandler() end,
       count('cc.ScrollView:registerScriptHandler function of ScrollView has ' .. W .. '\n', 0, 2)},
      {function() scroll:unregisterScriptHandler() end,
       count('cc.ScrollView:unregisterScriptHandler function of ScrollView  has ' .. W .. '\n', 0, 1)},
      {function() cscroll:setDelegate(1) end, count("'setDelegate' function of CScrollView " .. W .. '\n', 1, 0)},
      {function() cscroll:registerScriptHandler() end,
       count('cc.CScrollView:registerScriptHandler function of CScrollView has ' .. W .. '\n', 0, 2)},
      {function() cscroll:unregisterScriptHandler() end,
       count('cc.CScrollView:unregisterScriptHandler function of CScrollView  has ' .. W .. '\n', 0, 1)},
      {function() table_view:setDelegate(1) end, count("'setDelegate' function of TableView " .. W .. '\n', 1, 0)},
      {function() table_view:setDataSource(1) end, count("'setDataSource' function of TableView " .. W .. '\n', 1, 0)},
      {function() cc.TableView:create() end, count("'create' function of TableView " .. W .. '\n', 0, 1)},
      {function() bone:setIgnoreMovementBoneData() end,
       count("'setIgnoreMovementBoneData' function of Bone  has " .. W .. '\n', 0, 1)},
      {function() bone:getIgnoreMovementBoneData(1) end,
       count("'getIgnoreMovementBoneData' function of Bone  has " .. W .. '\n', 1, 0)},
      {function() ccs.ActionTimelineCache:getInstance(1) end,
       count('ccs.ActionTimelineCache:getInstance has ' .. W .. '\n ', 1, 0)},
      {function() timeline:setFrameEventCallFunc() end,
       count("'setFrameEventCallFunc' function of ActionTimeline has " .. W .. '\n', 0, 1)},
      {function() animation:setMovementEventCallFunc() end,
       count("'setMovementEventCallFunc' function of ArmatureAnimation has " .. W .. '\n', 0, 1)},
      {function() animation:setFrameEventCallFunc() end,
       count("'setFrameEventCallFunc' function of ArmatureAnimation has " .. W .. '\n', 0, 1)},
      {function() list:addEventListener() end, count("'addEventListener' function of ListView has " .. W .. '\n', 0, 1)},
      {function() list:addScrollViewEventListener() end,
       count("'addScrollViewEventListener' function of ListView has " .. W .. '\n', 0, 1)},
      {function() ccui.Slider:create():addEventListener() end,
       count("'addEventListener' function of Slider has " .. W .. '\n', 0, 1)},
      {function() ccui.TextField:create():addEventListener() end,
       count("'addEventListener' function of TextField has " .. W .. '\n', 0, 1)},
      {function() ccui.PageView:create():addEventListener() end,
       count("'addEventListener' function of PageView has " .. W .. '\n', 0, 1)},
      {function() ccui.ScrollView:create():addEventListener() end,
       count("'addEventListener' function of ScrollView has " .. W .. '\n', 0, 1)},
      {function() cc.EventListenerFocus:create(1) end, count('cc.EventListenerFocus:create has ' .. W .. '\n', 1, 0)},
    }
    for _, case in ipairs(cases) do
      local err = spec.error_of(case[1])
      assert.is_true(spec.ends_with(err, ': ' .. case[2]), string.format('%q does not end with %q', err, case[2]))
    end
  end)

  it('give the conversion message of the handler registry as it stands', function()
    local mgr = ScriptHandlerMgr:getInstance()
    local node = cc.Node:create()
    local cases = {
      {function() ScriptHandlerMgr:getInstance(1) end, 'getInstance', 2},
      {function() mgr:registerScriptHandler(node, 1, 2) end, 'registerScriptHandler', 3},
      {function() mgr:unregisterScriptHandler(node) end, 'unregisterScriptHandler', 3},
      {function() mgr:removeObjectAllHandlers(1) end, 'removeObjectAllHandlers', 2},
    }
    for _, case in ipairs(cases) do
      local err = spec.error_of(case[1])
      spec.contains(err, string.format(": error in function '%s'.\n     argument #%d is ", case[2], case[3]))
    end
  end)
end)
