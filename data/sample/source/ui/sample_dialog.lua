-- The sample dialog's script, in what Lua 4.0 and 5.1 share. It notes in the
-- player's profile that the dialog was shown, and hides the dialog's
-- "Paused" static once it is told that the game goes on.

-- The dialog's own message: the game goes on.
GAME_RESUMED = 1000
-- The dialog's command that hides the child it names (0x10060).
HIDE_CHILD = 65632
PAUSED_STATIC = 7

function LuaInit(id)
	SetUserProfileVar("SampleDialogShown", id)
end

function LuaProcessMessage(code, first, second)
	if code == GAME_RESUMED then
		AddMessage(HIDE_CHILD, PAUSED_STATIC, 0)
		return 1
	end
	return 0
end
