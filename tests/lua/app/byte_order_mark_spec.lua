-- Every reader of a text file takes one that begins with a UTF-8 byte order
-- mark, as editors on Windows and .NET tools save them: the editor files of
-- each kind, a property list, a skeleton and its atlas, and an asset
-- manifest. Each reader is given one small file, with and without the mark,
-- and must read both alike.
local spec = require 'spec_support'

local files = cc.FileUtils:getInstance()
local writable = files:getWritablePath()
local MARK = '\239\187\191'

local function write(name, text)
  local f = assert(io.open(writable .. name, 'wb'))
  f:write(text)
  f:close()
  return writable .. name
end

local ATLAS_TEXT = [[
bom_page.png
size: 16, 16
format: RGBA8888
filter: Nearest, Nearest
repeat: none
box
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
]]
local SKELETON_TEXT = [[
{"bones": [{"name": "root"}], "slots": [{"name": "body", "bone": "root"}],
 "skins": {"default": {"body": {"box": {"width": 16, "height": 16}}}}}]]

-- Whether a skeleton read from these files shows the atlas's region.
local function shows_box(json, atlas)
  return sp.SkeletonAnimation:create(json, atlas):setAttachment('body', 'box')
end

local function root_name(node) return node and node:getName() end

-- Each reader: the file it reads, and what it makes of it (nil when it
-- refuses the file).
local readers = {
  {'node', 'json', '{"kind": "node", "root": {"class": "Node", "name": "hero"}}',
   function(path) return root_name(cc.CSLoader:createNode(path)) end, 'hero'},
  {'timeline', 'json', '{"kind": "timeline", "timeline": {"duration": 12, "timelines": []}}',
   function(path)
     local timeline = cc.CSLoader:createTimeline(path)
     return timeline and timeline:getDuration()
   end, 12},
  {'UI', 'json', '{"kind": "ui", "root": {"class": "Panel", "name": "menu", "width": 10, "height": 10}}',
   function(path) return root_name(ccs.GUIReader:getInstance():widgetFromJsonFile(path)) end, 'menu'},
  {'scene', 'json', '{"kind": "scene", "root": {"name": "world"}}',
   function(path) return root_name(ccs.SceneReader:getInstance():createNodeWithSceneFile(path)) end, 'world'},
  {'armature', 'json', '{"kind": "armature", "armatures": [{"name": "knight", "bones": [{"name": "body"}]}]}',
   function(path)
     local manager = ccs.ArmatureDataManager:getInstance()
     manager:addArmatureFileInfo(path)
     local found = manager:getArmatureData('knight') ~= nil
     manager:removeArmatureFileInfo(path)
     return found
   end, true},
  {'builder', 'json', '{"kind": "builder", "root": {"class": "Layer", "name": "pause"}}',
   function(path)
     local proxy = cc.CCBProxy:create()
     return root_name(proxy:readCCBFromFile(path, proxy:createCCBReader(), false))
   end, 'pause'},
  {'property list', 'plist',
   '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>name</key><string>box</string></dict></plist>',
   function(path) return files:getValueMapFromFile(path).name end, 'box'},
  {'skeleton', 'json', SKELETON_TEXT,
   function(path) return shows_box(path, write('bom_plain.atlas', ATLAS_TEXT)) end, true},
  {'skeleton atlas', 'atlas', ATLAS_TEXT,
   function(path) return shows_box(write('bom_plain_skeleton.json', SKELETON_TEXT), path) end, true},
  {'asset manifest', 'manifest', '{"version": "7", "packageUrl": "file:///nowhere/"}',
   function(path)
     local manager = cc.AssetsManagerEx:create(path, writable .. 'bom_store/', '')
     return manager:getLocalManifest():getVersion()
   end, '7'},
}

describe('a file that begins with a byte order mark', function()
  setup(function()
    spec.running_scene()
    local page = cc.RenderTexture:create(16, 16)
    page:beginWithClear(1, 1, 1, 1)
    page:endToLua()
    assert.is_true(page:saveToFile('bom_page.png', 1, true))
  end)

  it('is read by every text reader as the same file without it', function()
    -- What each reader makes of the file without and with the mark.
    local expected, got = {}, {}
    for _, r in ipairs(readers) do
      local name, extension, text, read = r[1], r[2], r[3], r[4]
      local plain = write('bom_' .. name:gsub(' ', '_') .. '.' .. extension, text)
      local marked = write('bom_' .. name:gsub(' ', '_') .. '_marked.' .. extension, MARK .. text)
      expected[name] = {without = r[5], with = r[5]}
      got[name] = {without = read(plain), with = read(marked)}
    end
    assert.are.same(expected, got)
  end)
end)
