-- The sample chapter: winning the crossing opens the depot. Each entry point
-- reports what the campaign's progress holds, so a run shows the way it went.
-- Entering the chapter names the unit table, level, graph and angle that the
-- map of its random mission is made with.

CROSSING = "scenarios\\custom\\missions\\crossing"
DEPOT = "scenarios\\custom\\missions\\depot"

function EnterChapter(chapter)
	OutputStringValue("Chapter " .. chapter .. " visits", GetIGlobalVar("Chapter." .. chapter .. ".Visited", 0))
	EnableMission(CROSSING)
	SetSGlobalVar("Chapter.Units.Table.FileName", "random\\context")
	SetIGlobalVar("Chapter.Units.Table.Level", 1)
	SetSGlobalVar("Chapter.Units.Table.GraphName", "random\\graph")
	SetIGlobalVar("Chapter.Units.Table.Angle", 1)
end

function MissionFinished(mission)
	OutputStringValue("Mission " .. mission .. " finished", GetIGlobalVar("Mission." .. mission .. ".Finished", 0))
	OutputStringValue("Missions finished", GetIGlobalVar("Mission.Finished.Counter", 0))
	OutputStringValue("Missions won in the chapter", GetNumMissions(0, 1))
	if mission == CROSSING then
		EnableMission(DEPOT)
	end
	OutputStringValue("Mission " .. DEPOT .. " enabled", GetIGlobalVar("Mission." .. DEPOT .. ".Enabled", 0))
end
