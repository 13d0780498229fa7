-- Physics through the bindings at a fixed step: falling and resting, contact
-- handlers and their order, filtering, queries, joints, and changes made from
-- inside a contact handler.
local testhost = require 'testhost'
local spec = require 'spec_support'
local error_of = spec.error_of

local BEGIN, PRESOLVE, POSTSOLVE, SEPARATE = 53, 54, 55, 56

-- A running physics scene with a floor along y = 50.
local function world()
  local scene = cc.Scene:createWithPhysics()
  local d = cc.Director:getInstance()
  if d:getRunningScene() then d:replaceScene(scene) else d:runWithScene(scene) end
  testhost.step(1)
  local floor = cc.Node:create()
  floor:setPhysicsBody(cc.PhysicsBody:createEdgeSegment({ x = -1000, y = 50 }, { x = 1000, y = 50 }))
  scene:addChild(floor)
  return scene, scene:getPhysicsWorld(), floor
end

local function ball(scene, x, y)
  local n = cc.Node:create()
  n:setPosition(x, y)
  n:setPhysicsBody(cc.PhysicsBody:createCircle(10))
  scene:addChild(n)
  return n
end

local function listen(handlers)
  local l = cc.EventListenerPhysicsContact:create()
  for kind, fn in pairs(handlers) do l:registerScriptHandler(fn, kind) end
  cc.Director:getInstance():getEventDispatcher():addEventListenerWithFixedPriority(l, 1)
  return l
end

local function hear_all(...)
  for _, n in ipairs({ ... }) do n:getPhysicsBody():setContactTestBitmask(-1) end
end

after_each(function() cc.Director:getInstance():getEventDispatcher():removeAllEventListeners() end)

describe('physics bodies', function()
  it('a ball falls onto a static edge and comes to rest on it', function()
    local scene = world()
    local b = ball(scene, 100, 200)
    testhost.step(300)
    assert.is_true(math.abs(b:getPositionY() - 61) < 0.5)
    assert.is_true(math.abs(b:getPhysicsBody():getVelocity().y) < 1)
    assert.are.equal(b:getPhysicsBody():getNode(), b)
  end)

  it('a body set on a second node moves there, even when the first held its only reference', function()
    for _, in_world in ipairs({ false, true }) do
      local scene = in_world and world() or nil
      local a, b = cc.Node:create(), cc.Node:create()
      if scene then
        scene:addChild(a)
        scene:addChild(b)
      else
        a:retain()
        b:retain()
      end
      a:setPhysicsBody(cc.PhysicsBody:createCircle(10))
      testhost.drain()  -- a holds the body's only reference now
      local body = a:getPhysicsBody()
      b:setPhysicsBody(body)
      assert.are.equal(body, b:getPhysicsBody())
      assert.are.equal(b, body:getNode())
      assert.is_nil(a:getPhysicsBody())
      if scene then
        testhost.step(2)
        local held = 0
        for _, other in ipairs(scene:getPhysicsWorld():getAllBodies()) do
          if other == body then held = held + 1 end
        end
        assert.are.equal(1, held, 'the world holds the moved body once')
      else
        a:release()
        b:release()
      end
    end
  end)

  it('creators use the default materials and refuse short point lists', function()
    local body = cc.PhysicsBody:createBox({ width = 10, height = 20 })
    local m = body:getFirstShape():getMaterial()
    assert.is_true(math.abs(m.density - 0.1) < 1e-6)
    assert.are.equal(0, cc.PhysicsShapeBox:create({ width = 10, height = 20 }):getDensity())
    local tri = { { x = 0, y = 0 }, { x = 10, y = 0 }, { x = 0, y = 10 } }
    local poly = cc.PhysicsBody:createPolygon(tri)
    assert.is_not_nil(poly)
    assert.are.equal(3, #poly:getFirstShape():getPoints())
    assert.is_nil(cc.PhysicsBody:createPolygon({ { x = 0, y = 0 }, { x = 1, y = 1 } }))
    assert.is_nil(cc.PhysicsShapeEdgeChain:create({ { x = 0, y = 0 } }))
    assert.are.equal(4, #cc.PhysicsShapeBox:create({ width = 2, height = 2 }):getPoints())
    assert.are.equal(50, cc.PhysicsShapePolygon:calculateArea(tri))
    assert.is_true(spec.ends_with(error_of(function() cc.PhysicsBody:create(1, 2, 3) end),
      'cc.PhysicsBody:create has wrong number of arguments: 3, was expecting 2'))
    assert.are.equal('number', type(PHYSICS_INFINITY))
    assert.are.equal(7, cc.PhysicsWorld.DEBUGDRAW_ALL)
  end)
end)

describe('contact handlers', function()
  it('begin, presolve, postsolve and separate arrive in that order', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 80)
    hear_all(b, floor)
    local seen = {}
    local function note(tag, result)
      return function(contact, solve)
        assert.are.equal('userdata', type(contact))
        if seen[#seen] ~= tag then seen[#seen + 1] = tag end
        return result
      end
    end
    listen({ [BEGIN] = note('begin', true), [PRESOLVE] = note('presolve', true),
             [POSTSOLVE] = note('postsolve'), [SEPARATE] = note('separate') })
    testhost.step(60)
    b:getPhysicsBody():setGravityEnable(false)
    b:getPhysicsBody():setVelocity({ x = 0, y = 3000 })
    testhost.step(10)
    -- the ball bounces: each touch is one such cycle
    assert.are.same({ 'begin', 'presolve', 'postsolve', 'separate' }, { seen[1], seen[2], seen[3], seen[4] })
    assert.are.equal('separate', seen[#seen])
  end)

  it('a begin handler that returns false lets the bodies pass through', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 80)
    hear_all(b, floor)
    local begins = 0
    listen({ [BEGIN] = function() begins = begins + 1; return false end })
    testhost.step(120)
    assert.are.equal(1, begins)
    assert.is_true(b:getPositionY() < 0)
  end)

  it('bit masks filter contacts', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 80)
    local heard = false
    listen({ [BEGIN] = function() heard = true; return true end })
    testhost.step(60) -- the default contact-test masks hear nothing
    assert.is_false(heard)
    assert.is_true(b:getPositionY() > 55)
    local c = ball(scene, 100, 80)
    c:getPhysicsBody():setCollisionBitmask(0)
    testhost.step(90)
    assert.is_true(c:getPositionY() < 50)
  end)

  it('removing a body inside a contact handler is safe', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 80)
    hear_all(b, floor)
    listen({ [BEGIN] = function(contact)
      local body = contact:getShapeA():getBody()
      if body:getNode() == floor then body = contact:getShapeB():getBody() end
      body:removeFromWorld()
      body:getNode():removeFromParent()
      return true
    end })
    testhost.step(90)
    testhost.drain()
    assert.are.equal(1, #scene:getPhysicsWorld():getAllBodies())
  end)

  it('a body that a separate handler sets wins over the setPhysicsBody that ran the handler', function()
    local scene, w, floor = world()
    w:setGravity({ x = 0, y = 0 })
    local node = ball(scene, 0, 60)  -- touching the floor
    hear_all(node, floor)
    testhost.step(2)
    local second, third = cc.PhysicsBody:createCircle(10), cc.PhysicsBody:createCircle(10)
    second:retain()
    third:retain()
    local ran = false
    listen({ [SEPARATE] = function()
      if ran then return end
      ran = true
      node:setPhysicsBody(third)
    end })
    node:setPhysicsBody(second)
    assert.is_true(ran)
    assert.are.equal(third, node:getPhysicsBody())
    assert.are.equal(node, third:getNode())
    assert.is_nil(second:getNode())
    -- Once the node is freed, stepping and giving both bodies on touch nothing
    -- freed (the sanitizer build stops at once if they do).
    node:removeFromParent()
    node = nil
    testhost.drain()
    testhost.step(2)
    local next = ball(scene, 100, 300)
    next:setPhysicsBody(third)
    next:setPhysicsBody(second)
    testhost.step(2)
    assert.are.equal(second, next:getPhysicsBody())
    assert.is_nil(third:getNode())
    second:release()
    third:release()
  end)

  it('a pick-up whose separate handler removes the node it takes the body from', function()
    local scene, w, floor = world()
    w:setGravity({ x = 0, y = 0 })
    local pickup = ball(scene, 0, 60)  -- touching the floor
    local player = cc.Node:create()
    player:setPosition(300, 400)
    scene:addChild(player)
    hear_all(pickup, floor)
    testhost.step(2)
    local body = pickup:getPhysicsBody()
    local removed, seen = false, {}
    -- The first handler takes the pick-up away; the next asks the body for its node.
    listen({ [SEPARATE] = function()
      if not removed then
        removed = true
        pickup:removeFromParent()
      end
    end })
    local second = cc.EventListenerPhysicsContact:create()
    second:registerScriptHandler(function()
      local node = body:getNode()
      seen[#seen + 1] = node and node:getReferenceCount() or 0
    end, SEPARATE)
    cc.Director:getInstance():getEventDispatcher():addEventListenerWithFixedPriority(second, 2)
    player:setPhysicsBody(body)
    assert.is_true(removed)
    assert.are.equal(1, #seen)
    assert.is_true(seen[1] > 0, 'the node the body left is alive while the separation is heard')
    assert.are.equal(body, player:getPhysicsBody())
    assert.are.equal(player, body:getNode())
    testhost.step(2)
    assert.are.equal(body, player:getPhysicsBody())
  end)

  it('a level cleared by removeAllBodies while a separate handler removes a pick-up', function()
    local scene, w, floor = world()
    w:setGravity({ x = 0, y = 0 })
    local player = ball(scene, 0, 60) -- touching the floor
    local pickups = { ball(scene, 300, 400), ball(scene, -300, 400) }
    hear_all(player, floor)
    testhost.step(2)
    local separated = 0
    listen({ [SEPARATE] = function()
      separated = separated + 1
      -- The pick-ups vanish: the scene held them alone, so their bodies go
      -- once they have left the world.
      for i, p in ipairs(pickups) do
        p:removeFromParent()
        pickups[i] = nil
      end
    end })
    w:removeAllBodies()
    assert.is_true(separated >= 1)
    assert.are.equal(0, #w:getAllBodies())
    assert.is_not_nil(player:getPhysicsBody()) -- the node keeps its body
    assert.is_nil(player:getPhysicsBody():getWorld())
    testhost.step(2)
    collectgarbage('collect')
  end)

  it('a node being destroyed is nil to the contact handlers its leaving runs', function()
    -- Three overlapping balls under one parent; separate handlers that remove
    -- the nodes they are handed; then the parent lets all three go.
    for _, removal in ipairs({ 'removeAllChildren', 'removeFromParent' }) do
      local scene = world()
      local parent = cc.Node:create()
      scene:addChild(parent)
      local balls = {}
      for i = 1, 3 do
        local n = cc.Node:create()
        n:setPosition(200 + i * 5, 300)
        n:setPhysicsBody(cc.PhysicsBody:createCircle(10))
        n:getPhysicsBody():setGravityEnable(false)
        parent:addChild(n)
        balls[i] = n
      end
      hear_all(unpack(balls))
      local separated, handed = 0, {}
      listen({ [SEPARATE] = function(contact)
        separated = separated + 1
        for _, shape in ipairs({ contact:getShapeA(), contact:getShapeB() }) do
          local node = shape:getBody():getNode()
          if node then
            handed[#handed + 1] = node:getReferenceCount()
            node:removeFromParent()
          end
        end
      end })
      testhost.step(2)
      balls = nil
      if removal == 'removeAllChildren' then parent:removeAllChildren() else parent:removeFromParent() end
      testhost.drain()
      collectgarbage('collect')
      assert.is_true(separated >= 2, removal .. ': ' .. separated .. ' separations')
      for _, count in ipairs(handed) do
        assert.is_true(count > 0, removal .. ': a node handed out while it was destroyed')
      end
      cc.Director:getInstance():getEventDispatcher():removeAllEventListeners()
    end
  end)

  it('a node being destroyed is dead to the scripts that its leaving runs', function()
    -- The handlers keep every ball's Lua value and call each one while the
    -- parent lets them go: a ball being destroyed refuses the call (the call
    -- used to hold it and free it a second time), and the children of a ball
    -- being destroyed have no parent.
    local scene = world()
    local parent = cc.Node:create()
    scene:addChild(parent)
    local kept, children = {}, {}
    for i = 1, 3 do
      local n = cc.Node:create()
      n:setPosition(200 + i * 5, 300)
      n:setPhysicsBody(cc.PhysicsBody:createCircle(10))
      n:getPhysicsBody():setGravityEnable(false)
      local child = cc.Node:create()
      n:addChild(child)
      parent:addChild(n)
      kept[i], children[i] = n, child
    end
    hear_all(unpack(kept))
    local refused, orphans = 0, 0
    listen({ [SEPARATE] = function()
      for i = 1, 3 do
        if pcall(kept[i].setTag, kept[i], 7) then
          assert.are.equal(kept[i], children[i]:getParent())
        else
          refused = refused + 1
          -- the child is nil to its parent, or already gone with it
          local ok, p = pcall(children[i].getParent, children[i])
          if not ok or p == nil then orphans = orphans + 1 end
        end
      end
    end })
    testhost.step(2)
    parent:removeAllChildren()
    testhost.drain()
    collectgarbage('collect')
    assert.is_true(refused > 0, 'no call reached a ball being destroyed')
    assert.are.equal(refused, orphans)
    cc.Director:getInstance():getEventDispatcher():removeAllEventListeners()
  end)

  it('registerScriptHandler counts its arguments and ignores other kinds', function()
    local l = cc.EventListenerPhysicsContact:create()
    assert.is_true(spec.ends_with(error_of(function() l:registerScriptHandler(function() end) end),
      "'registerScriptHandler' has wrong number of arguments: 1, was expecting 2\n"))
    l:registerScriptHandler(function() end, 52)
    l:registerScriptHandler(function() end, 57)
  end)
end)

describe('queries', function()
  it('a queryPoint handler that returns false is called once', function()
    local scene, w = world()
    w:setGravity({ x = 0, y = 0 })
    ball(scene, 0, 300)
    ball(scene, 5, 300)
    local calls = 0
    w:queryPoint(function(world, shape)
      calls = calls + 1
      assert.are.equal(w, world) -- the world a script got from its scene
      return false
    end, { x = 2, y = 300 })
    assert.are.equal(1, calls)
    calls = 0
    w:queryPoint(function() calls = calls + 1; return true end, { x = 2, y = 300 })
    assert.are.equal(2, calls)
    assert.is_true(spec.ends_with(error_of(function() w:queryPoint(function() end) end),
      'queryPoint has wrong number of arguments: 1, was expecting 3 \n'))
    assert.are.equal(scene, w:getScene())
  end)

  it('rayCast reports its hit', function()
    local scene, w = world()
    w:setGravity({ x = 0, y = 0 })
    local b = ball(scene, 0, 300)
    local hits = {}
    w:rayCast(function(world, info) hits[#hits + 1] = info; return true end, { x = 0, y = 500 }, { x = 0, y = 200 })
    assert.are.equal(1, #hits)
    assert.is_true(math.abs(hits[1].contact.y - 310) < 1e-3)
    assert.are.equal(b:getPhysicsBody():getFirstShape(), hits[1].shape)
    assert.is_true(math.abs(hits[1].fraction - 190 / 300) < 1e-4)
  end)
end)

describe('joints', function()
  it('hold their constraint', function()
    local scene, w = world()
    local anchor = ball(scene, 0, 400)
    anchor:getPhysicsBody():setDynamic(false)
    local bob = ball(scene, 100, 400)
    local j = cc.PhysicsJointDistance:construct(anchor:getPhysicsBody(), bob:getPhysicsBody(),
      { x = 0, y = 0 }, { x = 0, y = 0 })
    w:addJoint(j)
    assert.are.equal(1, #anchor:getPhysicsBody():getJoints())
    testhost.step(120)
    local dx, dy = bob:getPositionX() - anchor:getPositionX(), bob:getPositionY() - anchor:getPositionY()
    assert.is_true(math.abs(math.sqrt(dx * dx + dy * dy) - 100) < 1)
    assert.is_true(bob:getPositionY() < 395)
    assert.is_true(spec.ends_with(error_of(function() cc.PhysicsJointLimit:construct(1, 2, 3, 4, 5) end),
      'cc.PhysicsJointLimit:construct has wrong number of arguments: 5, was expecting 4'))
  end)

  it('a spring too stiff for the step stops its body, and the game goes on', function()
    local scene, w = world()
    local anchor = ball(scene, 0, 400)
    anchor:getPhysicsBody():setDynamic(false)
    local bob = ball(scene, 100, 400)
    local body = bob:getPhysicsBody()
    local origin = { x = 0, y = 0 }
    local spring = cc.PhysicsJointSpring:construct(anchor:getPhysicsBody(), body, origin, origin, 1e6, 10)
    w:addJoint(spring)
    -- Values no step could take are refused; a finite stiffness is taken.
    assert.is_nil(cc.PhysicsJointSpring:construct(anchor:getPhysicsBody(), body, origin, origin, -1, 10))
    spring:setStiffness(-5)
    spring:setStiffness(0 / 0)
    spring:setDamping(math.huge)
    assert.are.equal(1e6, spring:getStiffness())
    assert.are.equal(10, spring:getDamping())
    local finite = function(v) return v == v and v > -math.huge and v < math.huge end
    for _ = 1, 300 do
      testhost.step(1)
      assert.is_true(finite(bob:getPositionX()) and finite(bob:getPositionY()))
      local v = body:getVelocity()
      assert.is_true(finite(v.x) and finite(v.y))
    end
    assert.are.equal(bob, body:getNode())
  end)
end)

describe('contacts seen by scripts', function()
  it('a begin handler gets the two shapes, and data with the normal', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 80)
    hear_all(b, floor)
    local got
    listen({ [BEGIN] = function(contact)
      local a, c = contact:getShapeA(), contact:getShapeB()
      got = { a = a, b = c, code = contact:getEventCode(), data = contact:getContactData(),
              pre = contact:getPreContactData() }
      return true
    end })
    testhost.step(60)
    assert.is_not_nil(got)
    local mine, theirs = b:getPhysicsBody():getFirstShape(), floor:getPhysicsBody():getFirstShape()
    assert.is_true((got.a == mine and got.b == theirs) or (got.a == theirs and got.b == mine))
    assert.are.same({ 'cc.PhysicsShapeCircle', 'cc.PhysicsShapeEdgeSegment' },
      { bridge.type(mine), bridge.type(theirs) })
    assert.are.equal(1, got.code)
    assert.is_nil(got.pre)
    assert.are.equal(4, got.data.POINT_MAX)
    assert.is_true(#got.data.points >= 1)
    assert.is_true(math.abs(math.abs(got.data.normal.y) - 1) < 1e-3)
  end)

  it('pre-solve records work inside their call and are dead after it; false skips the step', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 80)
    hear_all(b, floor)
    local kept, friction, post
    listen({ [PRESOLVE] = function(contact, solve)
      kept = solve
      friction = solve:getFriction()
      solve:setRestitution(0)
      return false
    end, [POSTSOLVE] = function() post = true end })
    testhost.step(90)
    assert.is_true(math.abs(friction - 0.25) < 1e-4)
    assert.is_nil(post) -- skipped steps are not solved
    assert.is_true(b:getPositionY() < 40) -- every step skipped: the ball falls through
    assert.is_not_nil(error_of(function() kept:getFriction() end))
  end)

  it('solve records are dead once their callback returns and carry nothing over', function()
    local cases = {
      { kind = PRESOLVE, finish = function() return true end },
      { kind = POSTSOLVE, finish = function() end },
      { kind = PRESOLVE, finish = function() error('the handler fails') end },
      { kind = POSTSOLVE, finish = function() error('the handler fails') end },
    }
    for i, case in ipairs(cases) do
      local scene, _, floor = world()
      local b = ball(scene, 0, 60) -- touching the floor from the first step
      hear_all(b, floor)
      local kept, frictions, peers = {}, {}, {}
      local l = listen({ [case.kind] = function(contact, solve)
        peers[#peers + 1] = bridge.getpeer(solve) or false
        bridge.setpeer(solve, { call = #kept + 1 })
        kept[#kept + 1] = solve
        frictions[#frictions + 1] = solve:getFriction()
        return case.finish()
      end })
      testhost.step(5)
      assert.is_true(#kept >= 2, 'case ' .. i)
      for n = 1, #kept do
        assert.is_true(math.abs(frictions[n] - 0.25) < 1e-4, 'case ' .. i)
        assert.are.equal(false, peers[n], 'case ' .. i .. ': a peer of an earlier call')
        spec.contains(error_of(function() kept[n]:getFriction() end), 'destroyed')
      end
      cc.Director:getInstance():getEventDispatcher():removeEventListener(l)
    end
  end)

  it('a record outlives a callback made inside its callback, which gets a record of its own', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 60)
    hear_all(b, floor)
    -- a second world, stepped by hand from inside a handler of the first
    local other = cc.Scene:createWithPhysics()
    local ow = other:getPhysicsWorld()
    ow:setAutoStep(false)
    local ofloor = cc.Node:create()
    ofloor:setPhysicsBody(cc.PhysicsBody:createEdgeSegment({ x = -1000, y = 50 }, { x = 1000, y = 50 }))
    other:addChild(ofloor)
    hear_all(ball(other, 0, 60), ofloor)
    local nested, outer, inner, innerFriction, outerAfter = false, nil, nil, nil, nil
    listen({ [PRESOLVE] = function(contact, solve)
      if nested then
        inner = inner or solve
        innerFriction = innerFriction or solve:getFriction()
      elseif not outer then
        outer = solve
        nested = true
        for _ = 1, 10 do ow:step(1 / 60) end
        nested = false
        outerAfter = solve:getFriction()
      end
      return true
    end })
    testhost.step(5)
    assert.is_not_nil(inner)
    assert.is_false(rawequal(outer, inner))
    assert.is_true(math.abs(innerFriction - 0.25) < 1e-4)
    assert.is_true(math.abs(outerAfter - 0.25) < 1e-4)
    spec.contains(error_of(function() inner:getFriction() end), 'destroyed')
    spec.contains(error_of(function() outer:getFriction() end), 'destroyed')
  end)

  it('a contact is one userdata from begin to separate, with or without a peer', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 80)
    hear_all(b, floor)
    local current, n, contacts, strangers, peered, lostPeers = nil, 0, 0, 0, 0, 0
    local function check(kind)
      return function(contact)
        if kind == BEGIN then current, n, contacts = contact, 0, contacts + 1 end
        n = n + 1
        if not rawequal(current, contact) then strangers = strangers + 1 end
        if n == 5 then bridge.setpeer(contact, { tag = 'mine' }) end
        if n > 5 then
          peered = peered + 1
          if (bridge.getpeer(contact) or {}).tag ~= 'mine' then lostPeers = lostPeers + 1 end
        end
        if kind == SEPARATE then current = nil end
        return true
      end
    end
    listen({ [BEGIN] = check(BEGIN), [PRESOLVE] = check(PRESOLVE), [POSTSOLVE] = check(POSTSOLVE),
             [SEPARATE] = check(SEPARATE) })
    testhost.step(120) -- lands at about frame 40, then rests
    b:getPhysicsBody():setGravityEnable(false)
    b:getPhysicsBody():setVelocity({ x = 0, y = 3000 })
    testhost.step(10)
    assert.is_true(contacts >= 1)
    assert.is_true(peered > 0)
    assert.are.equal(0, strangers)
    assert.are.equal(0, lostPeers)
    assert.is_nil(current) -- the last contact separated
  end)

  it('a contact kept past its separation is a dead object; the next contact is a live one of its own', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 80)
    hear_all(b, floor)
    local kept, begins, sameAsKept, shapesSeen = nil, 0, 0, 0
    listen({ [BEGIN] = function(contact)
      begins = begins + 1
      if kept and rawequal(kept, contact) then sameAsKept = sameAsKept + 1 end
      if contact:getShapeA() and contact:getShapeB() then shapesSeen = shapesSeen + 1 end
      return true
    end, [SEPARATE] = function(contact) kept = kept or contact end })
    local body = b:getPhysicsBody()
    testhost.step(120) -- lands, then rests
    body:setGravityEnable(false)
    body:setVelocity({ x = 0, y = 3000 })
    testhost.step(10) -- off the floor: the contact separates and goes
    assert.is_not_nil(kept)
    spec.contains(error_of(function() kept:getShapeA() end), 'destroyed')
    body:setVelocity({ x = 0, y = -3000 })
    testhost.step(20) -- back onto the floor: a new contact
    assert.is_true(begins >= 2, begins .. ' begins')
    assert.are.equal(begins, shapesSeen)
    assert.are.equal(0, sameAsKept)
    spec.contains(error_of(function() kept:getShapeA() end), 'destroyed')
  end)

  it('contact callbacks leave no garbage behind', function()
    local scene, _, floor = world()
    local balls = {}
    for i = 1, 5 do balls[i] = ball(scene, i * 30, 62) end
    hear_all(floor, unpack(balls))
    local calls = 0
    local function count() calls = calls + 1; return true end
    listen({ [BEGIN] = count, [PRESOLVE] = count, [POSTSOLVE] = count, [SEPARATE] = count })
    testhost.step(10) -- the contacts and their userdata exist by now
    collectgarbage('stop')
    local before, heard = collectgarbage('count'), calls
    testhost.step(30)
    local grown = collectgarbage('count') - before
    collectgarbage('restart')
    assert.is_true(calls - heard >= 200)
    assert.is_true(grown < 4, grown .. ' KB for ' .. (calls - heard) .. ' callbacks')
  end)

  it('a failing handler reports to the __G__TRACKBACK__ of the moment', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 60) -- touching the floor from the first step
    hear_all(b, floor)
    local G = getfenv(0) -- the globals the host looks the handler up in
    local saved, savedMt = rawget(G, '__G__TRACKBACK__'), getmetatable(G)
    local seen, messages = {}, {}
    local function taker(name)
      return function(m)
        seen[#seen + 1] = name
        messages[#messages + 1] = m
        return m
      end
    end
    local presolves = 0
    listen({ [PRESOLVE] = function() presolves = presolves + 1; error('pre-solve fails') end })
    local ok, err = pcall(function()
      rawset(G, '__G__TRACKBACK__', taker('A'))
      testhost.step(2)
      rawset(G, '__G__TRACKBACK__', taker('B'))
      testhost.step(2)
      -- found as lua_getglobal finds it: through a metatable of the globals
      rawset(G, '__G__TRACKBACK__', nil)
      local C = taker('C')
      setmetatable(G, { __index = function(_, k) if k == '__G__TRACKBACK__' then return C end end })
      testhost.step(2)
    end)
    setmetatable(G, savedMt)
    rawset(G, '__G__TRACKBACK__', saved)
    assert.is_true(ok, tostring(err))
    assert.is_true(presolves >= 3)
    assert.are.equal(presolves, #seen)
    local order = {}
    for _, name in ipairs(seen) do
      if order[#order] ~= name then order[#order + 1] = name end
    end
    assert.are.equal('ABC', table.concat(order))
    for _, m in ipairs(messages) do spec.contains(m, 'pre-solve fails') end
  end)

  it('registering a kind again keeps only the second function', function()
    local scene, _, floor = world()
    local b = ball(scene, 0, 80)
    hear_all(b, floor)
    local first, second = 0, 0
    local l = listen({ [BEGIN] = function() first = first + 1; return true end })
    l:registerScriptHandler(function() second = second + 1; return true end, BEGIN)
    testhost.step(60)
    assert.are.equal(0, first)
    assert.is_true(second >= 1)
  end)
end)

describe('queries and point lists', function()
  it('queryRect finds the shapes whose boxes meet the rectangle', function()
    local scene, w = world()
    w:setGravity({ x = 0, y = 0 })
    local a, b, c = ball(scene, 0, 300), ball(scene, 30, 300), ball(scene, 300, 300)
    local found = {}
    w:queryRect(function(world, shape) found[#found + 1] = shape:getBody():getNode(); return true end,
      { x = -20, y = 280, width = 70, height = 40 })
    assert.are.equal(2, #found)
    assert.is_true((found[1] == a and found[2] == b) or (found[1] == b and found[2] == a))
    -- a rectangle that does not read queries nothing
    local calls = 0
    w:queryRect(function() calls = calls + 1 end, 5)
    assert.are.equal(0, calls)
    assert.are.equal(c:getPhysicsBody(), w:getShape({ x = 300, y = 300 }):getBody())
  end)

  it('point-list helpers use their defaults and refuse what is not a list', function()
    local square = { { x = 0, y = 0 }, { x = 10, y = 0 }, { x = 10, y = 10 }, { x = 0, y = 10 } }
    local c = cc.PhysicsShape:getPolyonCenter(square)
    assert.is_true(math.abs(c.x - 5) < 1e-4 and math.abs(c.y - 5) < 1e-4)
    local moved = cc.PhysicsShape:recenterPoints(square)
    assert.is_true(math.abs(moved[1].x + 5) < 1e-4 and math.abs(moved[1].y + 5) < 1e-4)
    moved = cc.PhysicsShape:recenterPoints(square, { x = 1, y = 1 })
    assert.is_true(math.abs(moved[1].x + 4) < 1e-4)
    -- about the origin: the square's own 200 / 12 and 50 for its centre at (5, 5)
    local moment = cc.PhysicsShapePolygon:calculateMoment(1, square)
    assert.is_true(math.abs(moment - 200 / 3) < 1e-3, tostring(moment))
    assert.are.equal(0, cc.PhysicsShapeEdgeChain:create(square):getDensity())
    local chain = cc.PhysicsBody:createEdgeChain(square)
    assert.is_true(math.abs(chain:getFirstShape():getDensity() - 0.1) < 1e-6)
    assert.are.equal(4, #chain:getFirstShape():getPoints())
    local off = cc.PhysicsBody:createPolygon(square, { density = 2, restitution = 0, friction = 1 }, { x = 5, y = 5 })
    assert.are.equal(2, off:getFirstShape():getDensity())
    testhost.clear_log()
    assert.is_nil(cc.PhysicsShapePolygon:create({ { x = 0, y = 0 }, 5 }))
    local log = testhost.log()
    assert.are.equal('Invalid Native Object', log[#log])
    assert.is_nil(cc.PhysicsBody:createPolygon({}))
    assert.is_true(spec.ends_with(error_of(function() cc.PhysicsShapePolygon:calculateMoment(1) end),
      spec.static_count('calculateMoment', 1, 3)))
    -- densities that would divide by zero or make negative mass are refused
    local s = cc.PhysicsShapeCircle:create(5)
    s:setDensity(-1)
    s:setDensity(0 / 0)
    assert.are.equal(0, s:getDensity())
  end)
end)

describe('plain objects', function()
  it('a joint removed from the world is dead to scripts; a world dies with its scene', function()
    local scene, w = world()
    local a, b = ball(scene, 0, 400), ball(scene, 50, 400)
    local j = cc.PhysicsJointPin:construct(a:getPhysicsBody(), b:getPhysicsBody(), { x = 25, y = 400 })
    w:addJoint(j)
    j:setTag(7)
    assert.are.equal(7, a:getPhysicsBody():getJoints()[1]:getTag())
    assert.are.equal(j, a:getPhysicsBody():getJoints()[1])
    testhost.step(60)
    local dx = b:getPositionX() - a:getPositionX()
    local dy = b:getPositionY() - a:getPositionY()
    assert.is_true(math.abs(math.sqrt(dx * dx + dy * dy) - 50) < 1)
    w:removeJoint(j)
    assert.are.equal(0, #a:getPhysicsBody():getJoints())
    assert.is_not_nil(error_of(function() j:getTag() end))
    -- the world goes with its scene
    cc.Director:getInstance():replaceScene(cc.Scene:create())
    scene = nil
    testhost.step(2)
    testhost.drain()
    collectgarbage()
    testhost.step(1)
    assert.is_not_nil(error_of(function() w:getGravity() end))
  end)
end)

describe('changes inside contact handlers', function()
  it('letting go of the scene inside a handler frees it only after the step', function()
    local scene, w, floor = world()
    local b = ball(scene, 0, 80)
    hear_all(b, floor)
    local begins = 0
    listen({ [BEGIN] = function(contact)
      begins = begins + 1
      cc.Director:getInstance():replaceScene(cc.Scene:create())
      scene:removeAllChildren()
      testhost.drain()
      -- the contact and its shapes still answer inside the handler
      assert.is_not_nil(contact:getShapeA():getBody())
      return true
    end })
    scene = nil
    testhost.step(60)
    testhost.drain()
    collectgarbage()
    testhost.step(2)
    assert.are.equal(1, begins)
    assert.is_not_nil(error_of(function() w:getGravity() end))
  end)
end)

describe('more joints', function()
  it('a limit joint keeps its bodies within its maximum; creators pick forms by count', function()
    local scene, w = world()
    local anchor = ball(scene, 0, 400)
    anchor:getPhysicsBody():setDynamic(false)
    local bob = ball(scene, 30, 400)
    local limit = cc.PhysicsJointLimit:construct(anchor:getPhysicsBody(), bob:getPhysicsBody(),
      { x = 0, y = 0 }, { x = 0, y = 0 }, 0, 60)
    assert.are.equal(60, limit:getMax())
    w:addJoint(limit)
    testhost.step(120)
    local dx, dy = bob:getPositionX() - anchor:getPositionX(), bob:getPositionY() - anchor:getPositionY()
    local d = math.sqrt(dx * dx + dy * dy)
    assert.is_true(d <= 61 and d > 50, tostring(d))
    local four = cc.PhysicsJointLimit:construct(anchor:getPhysicsBody(), bob:getPhysicsBody(),
      { x = 0, y = 0 }, { x = 0, y = 0 })
    assert.is_true(math.abs(four:getMax() - d) < 1)
    assert.is_not_nil(cc.PhysicsJointRotaryLimit:construct(anchor:getPhysicsBody(), bob:getPhysicsBody()))
    assert.is_nil(cc.PhysicsJointGear:construct(anchor:getPhysicsBody(), bob:getPhysicsBody(), 0, 0))
    assert.is_nil(cc.PhysicsJointPin:construct(bob:getPhysicsBody(), bob:getPhysicsBody(), { x = 0, y = 0 }))
    cc.PhysicsJoint:destroy(four)
    assert.is_not_nil(error_of(function() four:getMax() end))
  end)
end)
