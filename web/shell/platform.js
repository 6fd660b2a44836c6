// The page's side of the game: the saved game in IndexedDB, and the
// platform services the game asks for (share, analytics, rewarded video).
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
  var REWARD_VIDEO_SECONDS = 3;
  var SHARE_TEXT =
    "I'm building bridges that trucks and trains can cross in Spanwright. Can you beat my levels?";
  var syncing = false, again = false;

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

  Module.preRun = (Module.preRun || []).concat([function () {
    // Solution pictures come from the site the game was loaded from.
    ENV.SPANWRIGHT_SOLUTION_URL = new URL("solutions/", location.href).href;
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
