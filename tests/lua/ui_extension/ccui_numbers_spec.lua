-- Text area sides that no whole number of pixels stands for (NaN, the
-- infinities, sides past the unsigned range): each is held to the range, and
-- a text field's content size follows the area it kept. The sanitizer build
-- stops on a conversion out of range, so each case also shows that none is
-- left.
local spec = require 'spec_support'

-- The side an area keeps: NaN and negative sides are 0, sides from 2^32 up
-- the largest unsigned value (which reads back as 2^32).
local KEPT = { NaN = 0, ['+inf'] = 2 ^ 32, ['-inf'] = 0, ['1e30'] = 2 ^ 32, ['2^31'] = 2 ^ 31, ['-2^63'] = 0,
  ['2^32'] = 2 ^ 32 }
local SIDES = { { name = '2^32', value = 2 ^ 32 } }
for _, n in ipairs(spec.wild_numbers) do SIDES[#SIDES + 1] = n end

describe('text areas of wild sides', function()
  -- What each widget reads back of its area: a text its area, a text field
  -- (which has no getter of its area) its content size.
  local WIDGETS = {
    { 'ccui.Text', function() return ccui.Text:create() end, 'getTextAreaSize' },
    { 'ccui.TextField', function() return ccui.TextField:create() end, 'getContentSize' },
  }
  for _, w in ipairs(WIDGETS) do
    it(w[1] .. ' keeps each side held to the unsigned range', function()
      for _, n in ipairs(SIDES) do
        local widget = w[2]()
        widget:setTextAreaSize({ width = n.value, height = 30 })
        assert.are.same({ width = KEPT[n.name], height = 30 }, widget[w[3]](widget), n.name)
        widget:setTextAreaSize({ width = 40, height = n.value })
        assert.are.same({ width = 40, height = KEPT[n.name] }, widget[w[3]](widget), n.name)
      end
    end)
  end

  it('ccui.TextField keeps a side the area can hold as given in its content size', function()
    local field = ccui.TextField:create()
    field:setTextAreaSize({ width = 40.5, height = 30 })
    assert.are.same({ width = 40.5, height = 30 }, field:getContentSize())
  end)
end)
