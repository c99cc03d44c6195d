-- A loop of two million steps over a fractional double; the whole part of
-- the result is compared, which the last digits of the rounding cannot move.
local x = 0.0
for i = 0, 1999999 do
  x = x * 1.000001 + 0.5
end
local whole = math.floor(x)
assert(whole == 3194524, "x gave " .. x)
print("trace:ok," .. whole)
