-- The sample chapter: winning the crossing opens the depot. Each entry point
-- reports what the campaign's progress holds, so a run shows the way it went.

CROSSING = "scenarios\\custom\\missions\\crossing"
DEPOT = "scenarios\\custom\\missions\\depot"

function EnterChapter(chapter)
	OutputStringValue("Chapter " .. chapter .. " visits", GetIGlobalVar("Chapter." .. chapter .. ".Visited", 0))
	EnableMission(CROSSING)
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
