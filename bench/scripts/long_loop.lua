-- A loop of ten million steps over a long counter.
local s = 0
for i = 0, 9999999 do
  s = s + i * i % 7
end
assert(s == 19999999, "sum gave " .. s)
print("trace:ok," .. s)
