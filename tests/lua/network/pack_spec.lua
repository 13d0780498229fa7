-- The pack module: numeric codes against the bytes of Python's struct module
-- (pack_cases.lua), string codes against hand-made bytes, bounds and errors.
require 'testhost'

local function hex(s)
  return (s:gsub('.', function(c) return string.format('%02x', c:byte()) end))
end

local function unhex(h)
  return (h:gsub('..', function(x) return string.char(tonumber(x, 16)) end))
end

local function results(...)
  return { n = select('#', ...), ... }
end

describe('pack', function()
  setup(function()
    assert.is_true(require('pack'))
  end)

  it('packs and unpacks the numeric codes as the struct module does', function()
    for _, case in ipairs(dofile('network/pack_cases.lua')) do
      local packed = string.pack(case.fmt, unpack(case.values))
      assert.are.equal(case.hex, hex(packed), case.fmt)
      local r = results(string.unpack(packed, case.fmt))
      assert.are.equal(#packed + 1, r[1], case.fmt)
      assert.are.equal(#case.back + 1, r.n, case.fmt)
      for i, v in ipairs(case.back) do
        assert.are.equal(v, r[i + 1], case.fmt .. ' value ' .. i)
      end
    end
  end)

  it('truncates and wraps numbers for the integer codes', function()
    assert.are.equal('2c', hex(string.pack('b', 300)))
    assert.are.equal('ff', hex(string.pack('b', -1)))
    assert.are.equal('fe', hex(string.pack('c', -2.9)))
    local _, v = string.unpack(string.pack('b', -1), 'c')
    assert.are.equal(-1, v)
    -- NaN and infinities pack as zero; beyond 32 bits the low bits stay.
    assert.are.equal('00000000', hex(string.pack('i', 0 / 0)))
    assert.are.equal('00000000', hex(string.pack('I', math.huge)))
    assert.are.equal('01000000', hex(string.pack('I', 4294967297)))
    assert.are.equal('ffffffff', hex(string.pack('I', -1)))
  end)

  it('packs the string codes with their prefixes and order', function()
    assert.are.equal('61626300', hex(string.pack('z', 'abc')))
    assert.are.equal('03616263', hex(string.pack('p', 'abc')))
    assert.are.equal('0300616263', hex(string.pack('P', 'abc')))
    assert.are.equal('0003616263', hex(string.pack('>P', 'abc')))
    assert.are.equal('03000000616263', hex(string.pack('a', 'abc')))
    assert.are.equal('00000003616263', hex(string.pack('>a', 'abc')))
    assert.are.equal('6162', hex(string.pack('A2', 'a', 'b')))
    assert.are.equal('', string.pack('A0', 'x'))
    assert.are.equal('61000062', hex(string.pack('A', 'a\0\0b')))
  end)

  it('unpacks the string codes', function()
    local r = results(string.unpack(unhex('61626300'), 'z'))
    assert.are.same({ n = 2, 5, 'abc' }, r)
    -- Without a zero byte the position goes one past the end of the data.
    assert.are.same({ n = 2, 5, 'abc' }, results(string.unpack('abc', 'z')))
    assert.are.same({ n = 3, 9, 'abc', 'xy' }, results(string.unpack(unhex('036162630200') .. 'xy', 'pP')))
    assert.are.same({ n = 2, 8, 'abc' }, results(string.unpack(unhex('00000003616263'), '>a')))
    assert.are.same({ n = 2, 3, 'ab' }, results(string.unpack('abc', 'A2')))
    assert.are.same({ n = 2, 1, '' }, results(string.unpack('abc', 'A0')))
    assert.are.same({ n = 1, 1 }, results(string.unpack('abc', 'A4')))
    -- Round trip of mixed fields, zero bytes included.
    local data = string.pack('>zpPaA', 'one', 'two\0', '', 'four', 'five')
    assert.are.same({ n = 6, #data + 1, 'one', 'two\0', '', 'four', 'five' },
                    results(string.unpack(data, '>zpPaA4')))
  end)

  it('stops at the first field that does not fit', function()
    assert.are.same({ n = 2, 3, 513 }, results(string.unpack(unhex('0102030405'), 'Hi')))
    assert.are.same({ n = 1, 3 }, results(string.unpack('ab', 'b', 3)))
    assert.are.same({ n = 1, 10 }, results(string.unpack('ab', 'b', 10)))
    -- A length prefix that announces more bytes than follow.
    assert.are.same({ n = 1, 1 }, results(string.unpack(unhex('0561'), 'p')))
    assert.are.same({ n = 1, 1 }, results(string.unpack(unhex('ffffffff61'), 'a')))
    -- z at the end of the data.
    assert.are.same({ n = 1, 4 }, results(string.unpack('abc', 'z', 4)))
    -- A start before the data reads from the first byte.
    assert.are.same({ n = 2, 2, 97 }, results(string.unpack('abc', 'b', -5)))
    assert.are.same({ n = 2, 3, 98 }, results(string.unpack('abc', 'b', 2.7)))
  end)

  it('saturates huge counts without reading past the data', function()
    assert.are.same({ n = 1, 1 }, results(string.unpack('abc', 'A99999999999999999999')))
    local r = results(string.unpack('ab', 'b99999999999999999999'))
    assert.are.same({ n = 3, 3, 97, 98 }, r)
    assert.are.equal('01', hex(string.pack(' 99999999999b,99999999999', 1)))
    assert.are.same({ n = 2, 2, 97 }, results(string.unpack('ab', ' 99999999999b')))
  end)

  it('raises bad code for letters that are no codes', function()
    local ok, e = pcall(string.pack, 'ix', 1)
    assert.is_false(ok)
    assert.truthy(tostring(e):find("bad argument #1 to '?'", 1, true) or tostring(e):find('#1', 1, true))
    assert.truthy(tostring(e):find("bad code `x'", 1, true), tostring(e))
    ok, e = pcall(string.unpack, 'abcd', 'q')
    assert.is_false(ok)
    assert.truthy(tostring(e):find('#2', 1, true), tostring(e))
    assert.truthy(tostring(e):find("bad code `q'", 1, true), tostring(e))
  end)

  it('refuses strings too long for their length prefix', function()
    assert.is_false(pcall(string.pack, 'p', string.rep('x', 256)))
    assert.are.equal(256, #string.pack('p', string.rep('x', 255)))
    assert.is_false(pcall(string.pack, 'P', string.rep('x', 65536)))
  end)

  it('raises the library argument errors for missing values', function()
    assert.is_false(pcall(string.pack, 'i'))
    assert.is_false(pcall(string.pack, 'z', {}))
    local ok, e = pcall(string.pack, 'bi', 1, 'nope')
    assert.is_false(ok)
    assert.truthy(tostring(e):find('#3', 1, true), tostring(e))
  end)

  it('works as methods of string values and on many results', function()
    local data = string.pack('b', 7):rep(5000)
    local r = results(data:unpack(string.rep('b', 5000)))
    assert.are.equal(5001, r.n)
    assert.are.equal(5001, r[1])
    assert.are.equal(7, r[5001])
  end)
end)
