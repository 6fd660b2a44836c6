// The page's side of the game: the saved game in IndexedDB, the phone's
// back gesture, and the platform services the game asks for (share,
// analytics, rewarded video). The sound starts on the first touch through
// SDL's own resume on input.
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
  var REWARD_VIDEO_SECONDS = 3;
  var SHARE_TEXT =
    "I'm building bridges that trucks and trains can cross in Spanwright. Can you beat my levels?";
  var syncing = false, again = false;

  // The address can start the game as the desktop's command line does,
  // ?args=--scene+game+--level+6, and ?frame-times (=N, a line every N
  // frames) logs where the frames' time goes.
  var query = new URLSearchParams(location.search);
  if (query.get("args")) Module.arguments = query.get("args").split(/\s+/).filter(Boolean);

  function keepSavedGame() {
    // One copy at a time; a write during a copy is copied right after it.
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error("spanwright: the saved game could not be kept:", err);
      if (again) { again = false; keepSavedGame(); }
    });
  }

  // The phone's back gesture goes back in the page's history. A history
  // entry of the page's own takes it and gives the game its back key. The
  // entry is added on a touch, as browsers pass over entries a page added
  // untouched; two back gestures without a touch between leave the page.
  var backArmed = false;
  function armBack() {
    if (backArmed) return;
    backArmed = true;
    history.pushState({ spanwright: "back" }, "");
  }
  window.addEventListener("popstate", function () {
    if (!backArmed) return;
    backArmed = false;
    if (Module._spanwright_back) Module._spanwright_back();
  });

  // The inputs a browser counts as the player's own: a touch's end, a mouse
  // press, a key.
  ["touchend", "pointerup", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, armBack, true);
  });

  Module.preRun = (Module.preRun || []).concat([function () {
    // Solution pictures come from the site the game was loaded from.
    ENV.SPANWRIGHT_SOLUTION_URL = new URL("solutions/", location.href).href;
    if (query.has("frame-times")) ENV.SPANWRIGHT_FRAME_TIMES = query.get("frame-times") || "1";
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    addRunDependency("saved-game");
    FS.syncfs(true, function (err) {
      if (err) console.error("spanwright: the saved game could not be read:", err);
      removeRunDependency("saved-game");
    });
  }]);

  Module.spanwrightPlatform = {
    keepSavedGame: keepSavedGame,
    call: function (method, value) {
      switch (method) {
        case "showShare":
          if (navigator.clipboard) {
            navigator.clipboard.writeText(SHARE_TEXT + " " + location.href).then(
              function () { console.log("spanwright: share text copied to the clipboard"); },
              function (e) { console.log("spanwright: could not copy the share text:", e); });
          }
          break;
        case "showRewards":
          console.log("spanwright: simulated rewarded video, " + REWARD_VIDEO_SECONDS + " s");
          setTimeout(function () { Module._spanwright_reward_finished(); }, REWARD_VIDEO_SECONDS * 1000);
          break;
        default:
          console.log("spanwright: " + method + " " + value);
      }
    },
    ask: function (method) { return false; }
  };
})();
