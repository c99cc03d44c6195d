-- A list and a dictionary of two hundred thousand entries: filled, then
-- every entry looked up once.
local list, map = {}, {}
for i = 0, 199999 do
  list[#list + 1] = i
  map[i] = i * 2
end
local sum = 0
for i = 0, 199999 do
  sum = sum + list[i + 1] + map[i]
end
assert(sum == 59999700000, "sum gave " .. sum)
print("trace:ok," .. sum)
