-- wrk script for bench/server/store_bench.sh: GET_USER or UPLOAD_USER_STAT over many players,
-- so that the writes do not all land on one row.
--
--   wrk ... -s player_commands.lua URL -- PLAYERS_FILE COMMAND SLICE SLICES
--
-- PLAYERS_FILE has one "uid token google_id" line per registered player. COMMAND is GET_USER
-- or UPLOAD_USER_STAT. The players are cut into SLICES slices by index; this wrk takes the
-- slices SLICE .. SLICE + threads - 1, one per thread, so no two threads (nor two wrk
-- processes given different SLICE values) write the same player. Each thread counts its own
-- save versions up, so every upload replaces the stored save.

local count = 0

function setup(thread)
  thread:set("index", count)
  count = count + 1
end

-- The game client's escaping of a query value: everything but the unreserved characters.
local function escape(s)
  return (s:gsub("[^A-Za-z0-9%-%._~]", function(c)
    return string.format("%%%02X", string.byte(c))
  end))
end

local paths = {}     -- GET_USER: one whole path per player
local pieces = {}    -- UPLOAD_USER_STAT: the path around the save version, per player
local tokens = {}
local command
local next_player = 0
local version = 0

function init(args)
  local file, slice, slices = args[1], tonumber(args[3]), tonumber(args[4])
  command = args[2]
  local mine = slice + index
  local k = 0
  for line in io.lines(file) do
    local uid, token, google = line:match("^(%d+) (%S+) (%S+)$")
    if uid and k % slices == mine then
      if command == "GET_USER" then
        table.insert(paths, "/?data=" .. escape(
          '{"cmd":"GET_USER","param":{"google_id":"' .. google .. '"},"uid":0,"app_ver":550}'))
      else
        -- The version appears twice: the envelope's and the save's own.
        local before = '{"cmd":"UPLOAD_USER_STAT","param":{"save_ver":'
        local middle = ',"save":{"ver":'
        local after = ',"coins":1250,"player_name":"bench","stage":104,"balls":[3,1,4],' ..
          '"settings":{"sound":true,"music":false}}},"uid":' .. uid .. ',"app_ver":550}'
        table.insert(pieces, {"/?data=" .. escape(before), escape(middle), escape(after)})
        table.insert(tokens, "Bearer " .. token)
      end
    end
    k = k + 1
  end
  if #paths == 0 and #pieces == 0 then
    error("player_commands.lua: no players for slice " .. mine .. " of " .. slices)
  end
end

function request()
  if command == "GET_USER" then
    next_player = next_player % #paths + 1
    return wrk.format("GET", paths[next_player])
  end
  next_player = next_player % #pieces + 1
  if next_player == 1 then version = version + 1 end
  local p = pieces[next_player]
  return wrk.format("GET", p[1] .. version .. p[2] .. version .. p[3],
                    {["Authorization"] = tokens[next_player]})
end
