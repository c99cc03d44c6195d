-- An integer loop of ten million steps.
local sum = 0
for i = 0, 9999999 do
  sum = sum + i % 7
end
assert(sum == 29999994, "sum gave " .. sum)
print("trace:ok," .. sum)
