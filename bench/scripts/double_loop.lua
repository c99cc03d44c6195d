-- A floating loop of five million steps (every partial sum is exact, so
-- both sides must reach the same value).
local sum = 0.0
local step = 0.5
for i = 0, 4999999 do
  sum = sum + step * i
end
assert(sum == 6249998750000.0, "sum gave " .. sum)
print(string.format("trace:ok,%.15g", sum))
