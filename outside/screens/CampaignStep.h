#pragma once
// The stand-in's campaign. There are no menus to pick a campaign from, so the
// environment variable OSTENVAL_CAMPAIGN names the campaign record a run
// plays when the intro hands over to the menus: the scenario tracker starts
// the campaign, enters its first chapter, starts that chapter's first
// mission and finishes it won, as the campaign, chapter and mission screens
// would in turn. The run then exits as it does without a campaign.

constexpr char CAMPAIGN_VARIABLE[] = "OSTENVAL_CAMPAIGN";

// Plays the campaign the environment names, if any; false when none is
// named or the tracker or the records it needs are missing (which the debug
// output tells).
bool PlayNamedCampaign();
