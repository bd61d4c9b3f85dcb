-- Logs in to a Linux console on the serial line and runs one command, printing its answer.
-- Run it from 自动 → 运行脚本… with the port open. Change the settings below to suit the board;
-- a script of your own may set them as globals and then run this one with dofile("...").

local user = USER or "root"
local password = PASSWORD or "root"
local command = COMMAND or "uname -a"
local prompt = PROMPT or "[#$] $"  -- a Lua pattern: the shell's prompt, last thing it printed

-- Waits for text (plain) or fails the script, naming what did not come.
local function wait_for(text, ms)
  local got, why = expect(text, ms)
  if not got then error(("no %q from the board (%s)"):format(text, why), 2) end
end

-- A board that boots shows its banner and "login:"; one that is up already shows it again after
-- a carriage return.
if not expect("login:", 30000) then
  send("\r")
  wait_for("login:", 5000)
end
send(user .. "\r")
wait_for("Password:", 5000)
send(password .. "\r")
if not expect_pattern(prompt, 10000) then error("no shell prompt after logging in") end
log("logged in as " .. user)

send(command .. "\r")
local _, answer = expect_pattern(prompt, 10000)
if not answer then error(("no prompt after %q"):format(command)) end
-- What came before the prompt: the echoed command, then its output.
print(answer)
