-- A million small objects, each made and called once.
local Point = {}
Point.__index = Point
function Point.new(a, b) return setmetatable({x = a, y = b}, Point) end
function Point:sum() return self.x + self.y end
local total = 0
for i = 0, 999999 do
  local p = Point.new(i, 1)
  total = total + p:sum()
end
assert(total == 500000500000, "total gave " .. total)
print("trace:ok," .. total)
