#pragma once
// The game screen: owner of the level's world (anchors, terrain, approach
// roads), the player's construction, the physics world and the vehicles of
// a run. Each subsystem defines its own operations in its own folder; keep
// members and declarations in the block of the subsystem they belong to.

#include <cstdint>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/input.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/types.h"
#include "camera/KeyboardPan.h"
#include "editor/EditHistory.h"
#include "physics/ConnType.h"
#include "physics/ObjectType.h"
#include "physics/PinBreak.h"
#include "scene/RunClock.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}

class Anchor;
class Conn;
class PanZoomLayer;
class StaticBody;
class Vehicle;
struct StageJoint;

class GameScene : public engine::Layer {
public:
    GameScene();
    ~GameScene() override;

    // ---- Set-up and leaving (scene/GameSceneSetup.cpp) -----------------------
    // A new scene holding one new game screen for `lastPlayedLevel` + 1.
    static engine::Scene* createScene();
    bool init();
    void LoadUI(float);
    void onEnter() override;
    void onExit() override;
    void ActionHome(engine::Node* sender);
    void setWayType();
    int getStageWoodBeams(int level);
    int getStars(int level);
    engine::KeyListener* keyListener = nullptr;
    // The level and its own beams are loaded (set-up got that far).
    bool levelLoaded = false;

    // ---- Shared state -------------------------------------------------------
    int levelNumber = 1;
    int sceneMode = 1;  // 0 run in progress, 1 construction, 2 won, 3 lost
    engine::Size visibleSize{0.0f, 0.0f};
    PanZoomLayer* panZoomLayer = nullptr;
    engine::TouchListener* touchListener = nullptr;
    bool isPopupOpen = false;

    // ---- World (scene/GameSceneWorld.cpp) -----------------------------------
    // The scene owns every object in these lists and the world; the world
    // owns bodies and joints.
    b2World* world = nullptr;
    std::vector<Anchor*> anchors;
    std::vector<StaticBody*> staticBodies;
    std::vector<Conn*> conns;  // in creation order
    std::vector<StageJoint*> stageJoints;
    std::vector<Vehicle*> vehicles;
    float gravity = 9.81f;

    // Rebuilds the physics world: every object gets a fresh body and fresh
    // pictures in panZoomLayer, which must exist once there are objects.
    void resetWorld();
    // Deletes every world object; the physics world is not touched.
    void clearObjects();

    // ---- Level (level/) -----------------------------------------------------
    std::vector<b2Vec2> vehicleStartPoints;
    std::vector<b2Vec2> vehicleFinishPoints;
    std::vector<b2PolygonShape*> blockedAreas;  // terrain the editor keeps beam ends out of
    float levelWidth = 0.0f;
    float levelHeight = 0.0f;
    float gridTop = 0.0f;
    float gridBottom = 0.0f;
    int wayType = 0;  // approach roads are road (0) or rail (1)

    std::string levelLoadError;  // why the last description was refused

    static std::string getLevel(int level);
    // Loads the level's description into the scene, the current world and
    // panZoomLayer.
    // A malformed description loads nothing, leaves the reason in
    // levelLoadError and returns false.
    bool parseSVG(int level, float groundRestitution);
    // Same, from a description text.
    bool parseSVGText(const std::string& description, float groundRestitution);
    static bool replaceFirst(std::string& s, const std::string& from, const std::string& to);
    static float twoDecimal(float x);

    // ---- Pins and breaking (physics/) ---------------------------------------
    float anchorDiameter = 0.5f;
    float woodStrength = 0.5f;
    float steelStrength = 0.9f;
    float roadStrength = 0.6f;
    float railStrength = 0.7f;
    float reservedStrength = 0.4f;
    float forceFactor = 8600.0f;
    float jointStretchLimit = 0.5f;
    float reactionRate = 50.0f;  // inverse physics step, turns impulses into forces
    float lastJointForce = 0.0f;
    float peakJointForce = 0.0f;
    // The run's highest load of any pin, its force over its limit (1 breaks).
    float peakPinLoad = 0.0f;

    ObjectType ConTypetoObjectType(Conn* conn);
    double getMaxForce(ObjectType a, ObjectType b);
    b2RevoluteJoint* addJoint(b2Body* bodyA, b2Body* bodyB, b2Vec2 point, double maxForce, bool);
    void updateJoints();
    void clearJoints();
    // After every physics step of a run: breaks overloaded and stretched pins,
    // keeping each pin's measured force for the read-outs.
    void checkStageJoints();
    void recordFirstPinBreak(const StageJoint& pin, float stretch);

    // ---- Run (scene/) -------------------------------------------------------
    float speedStep = 0.02f;
    float stepSeconds = 0.02f;
    double stepAccumulator = 0.0;
    int runLost = 0;
    int finishedVehicles = 0;
    uint8_t lastWinState = 0;
    int failedRuns = 0;
    engine::Vec2 savedCameraPosition{0.0f, 0.0f};
    float savedCameraScale = 1.0f;

    // What gave way in the current (or last) run, and when.
    long runSteps = 0;  // physics steps since play
    RunMoment runMoment() const { return {runSteps, static_cast<double>(runSteps) * stepSeconds}; }
    PinBreak firstPinBreak;
    HitchBreak firstHitchBreak;
    VehicleFall vehicleFall;
    // Pause and speed (scene/RunClock.h); a single step may leave part of
    // a tick's steps for later (-1: no tick begun).
    RunClock runClock;
    int pendingSteps = -1;
    float lastTickSeconds = 0.04f;  // the game screen's last tick, for single steps

    // Watch again (scene/Replay.cpp): the ticks the last run played, so it can
    // be played once more exactly, with no fuel, stars or coins.
    std::vector<float> runTickLog;
    double runStartAccumulator = 0.0;
    bool replaying = false;
    size_t replayTick = 0;
    void WatchAgain(engine::Node* sender);
    // The length of the tick about to play: the live one, noted down, or in
    // a replay the one the run played.
    float nextTickSeconds(float dt);

    void ActionPlay(engine::Node* sender);
    void startSimulation();
    void tick(float dt);
    // One tick of the run: its physics steps, then the vehicle checks and
    // the outcome. Every speed plays the same ticks.
    void runTick(float dt);
    // While paused: exactly one physics step, with the checks when it ends
    // its tick.
    void singleStep();
    void stopSimulation();
    void ActionCancel(engine::Node* sender);
    void AutoStop(float);
    void AutoMenu(float);
    void onKeyReleased(const engine::KeyEvent& e);
    // The fixed-step part of tick: returns how many physics steps ran.
    int stepPhysics(float dt);
    // How many fixed steps a tick of dt seconds plays (at most five).
    int stepsFor(float dt);
    void stepOnce();
    void finishRunTick();
    // Moves every moving body's picture to its body.
    void syncSprites();

    // ---- Watching a run (scene/RunView.cpp) ------------------------------------
    // The stress view: every beam tinted by its most loaded pin, the most
    // loaded pin's percentage, the first break's ring; saved, on at first.
    bool stressViewOn = true;
    engine::Label* peakPinLabel = nullptr;  // in panZoomLayer, over the pin
    engine::Sprite* breakMarker = nullptr;  // in this layer, above the result panel
    engine::Label* pinReadout = nullptr;    // a tapped pin's force, top middle

    // After a tick of a run: tints, the percentage, the marker.
    void updateRunView();
    // Back to building: the tints, labels and marker go.
    void clearRunView();
    void setStressView(bool on);
    // During a paused run: the force of the pin nearest `worldPoint` (within
    // 0.75 units); false when there is none.
    bool showPinReadout(b2Vec2 worldPoint);
    // Keeps the marker over its point while the camera moves.
    void placeBreakMarker();

    // The run's controls beside stop (ui/RunControls.cpp): pause and resume,
    // one step, the speed, the stress view; P, '.', '[' and ']', S.
    engine::MenuItemImage* pauseButton = nullptr;
    engine::MenuItemImage* resumeButton = nullptr;
    engine::MenuItemImage* stepButton = nullptr;
    engine::MenuItemImage* speedButton = nullptr;
    engine::MenuItemImage* stressButton = nullptr;
    engine::Label* speedLabel = nullptr;
    engine::Label* pausedLabel = nullptr;

    void AddRunControls();
    void ActionPause(engine::Node* sender);
    void ActionStep(engine::Node* sender);
    void ActionSpeed(engine::Node* sender);
    void ActionStress(engine::Node* sender);
    void setRunPaused(bool paused);
    void changeRunSpeed(int by);
    // Icons, the speed's number, the step button's state.
    void updateRunControls();
    // The run's controls slide in beside stop, or away with it.
    void slideRunControls(bool in);
    bool HandleRunKey(const engine::KeyEvent& e);

    // Below x1 the pictures glide from the last tick's poses to this one's
    // (scene/RunView.cpp); the bodies themselves step as at any speed.
    struct BodyPose {
        b2Body* body;
        b2Vec2 from, to;
        float fromAngle, toAngle;
    };
    std::vector<BodyPose> bodyPoses;
    float sinceRunTick = 0.0f;
    void recordBodyPoses();
    void drawRunFrame(float dt);

    // ---- Vehicle schedule (vehicles/VehicleSchedule.cpp) ---------------------
    void addVehicles();

    // ---- Editor (editor/) ---------------------------------------------------
    float gridDotSize = 0.1f;
    float gridStep = 1.0f;
    bool showGrid = true;
    int beamBudget = 0;
    int beamsUsed = 0;
    std::vector<b2Vec2> existingWoodBeams;
    std::vector<b2Vec2> existingRoadBeams;
    std::vector<b2Vec2> existingRailBeams;
    std::vector<b2Vec2> existingSteelBeams;
    float maxBeamSpan = 3.0f;
    ConnType drawMaterial = WoodBeam;
    int editState = 0;  // 0 idle, 1 multi-touch gesture, 2 drawing, 3 delete mode
    b2Vec2 dragStart{0.0f, 0.0f};
    b2Vec2 dragEnd{0.0f, 0.0f};
    b2Vec2 snapPoint{0.0f, 0.0f};
    b2Vec2 stickyOrigin{0.0f, 0.0f};
    bool stickySnapArmed = false;
    bool dragEndAllowed = false;
    bool dragEndOnJoint = false;
    engine::Sprite* beamPreview = nullptr;
    engine::Sprite* dragCursor = nullptr;
    b2Vec2 touchBeganPoint{0.0f, 0.0f};
    b2Vec2 touchEndedPoint{0.0f, 0.0f};

    bool isAllowedPoint(b2Vec2 p);
    bool checkDuplicateObject(b2Vec2 a, b2Vec2 b);
    bool checkAvailableObjectMaterial();
    void addObject(ConnType type, b2Vec2 a, b2Vec2 b, bool assignOrder, bool isPreplaced);
    void save();
    void restore();
    // Grid markers, pre-placed beams and touch editing.
    void AddGrid();
    void setExistingConnection(int level);
    void LoadExistingConnections();
    void getWoodBeamConnection(int level);
    void getRoadBeamConnection(int level);
    void getRailBeamConnection(int level);
    void getSteelBeamConnection(int level);

    bool isAnchorBeamEndPoint(b2Vec2 p);
    bool checkAnchorConnHit(b2Vec2 p);
    void updateDraggingPoint(b2Vec2 p);
    // True when a-b crosses none of the polygon's edges (but the closing one).
    bool checkSegmentBorderIntersection(b2PolygonShape* poly, b2Vec2 a, b2Vec2 b);

    // Touch editing: the scene's listener, priority -10, made once by the
    // help step.
    void AddTouchListener();
    void onTouchesBegan(const engine::Touches& touches);
    void onTouchesMoved(const engine::Touches& touches);
    void onTouchesEnded(const engine::Touches& touches);
    void onTouchesCancelled(const engine::Touches& touches);
    // World point of a screen point through the camera.
    b2Vec2 screenToWorld(engine::Vec2 screen) const;
    void HandleTouchesMovedInsert();
    void drawSelectionRect();
    void showDeletionRing(b2Vec2 p);
    // A red ring for a moment where a beam's end was refused.
    void flashRefusedEnd(b2Vec2 at);
    static constexpr int kRefusedEndTag = 1052;
    void removeSelectionRect();
    void deleteObjects(b2Vec2 p, b2Vec2 q);
    // The player beams a delete from p to q would take (a tap when the two
    // are less than a unit apart), in list order; and their red look while
    // the finger is down (an empty list clears it).
    std::vector<size_t> deletionTargets(b2Vec2 p, b2Vec2 q) const;
    void showDeletionTargets(const std::vector<size_t>& targets);
    static constexpr engine::Color3B kDeletionTint{255, 80, 80};
    void deleteDrawingObject(int index);
    // Takes back the last edit of this visit (a drawn beam, a tap delete, a
    // rectangle delete), or, with none left, the newest player beam; redo
    // does the last undone edit again. Neither touches pinned beams.
    void undo();
    void redo();
    EditHistory editHistory;
    // The player's beams as the history keeps them: put back at their places
    // in `conns` (false, with the out-of-beams feedback, when the budget
    // cannot take them), or taken away.
    bool restoreBeams(const std::vector<EditedBeam>& beams);
    void removeBeams(const std::vector<EditedBeam>& beams);
    // The refusal when no beam is left: sound, a pulse of the counter.
    void refuseForMaterial();
    void ActionUndo(engine::Node* sender);
    void ActionDelete(engine::Node* sender);
    void ActionBeam(engine::Node* sender);
    // Desktop shortcuts onto the same handlers, as the key goes down; false
    // when the key is not one.
    bool HandleShortcutKey(const engine::KeyEvent& e);
    // Arrow keys held down slide the camera, while building only.
    KeyboardPan keyboardPan;
    void panByKeys(float dt);
    // While a run's world holds the beams (pins or bodies), none is removed.
    bool beamsLocked() const;
    // Touches whose begin only closed a popup: the rest of them is ignored.
    std::vector<int> popupClosingTouches;

    // ---- Tutorials (ui/) ----------------------------------------------------
    bool tutorialOneActive = false;
    bool tutorialTwoActive = false;
    int tutorialStep = 0;
    // The top dim strip is buyInstrOverlay; the bottom one shows 100 points.
    engine::Node* tutorialBottomStrip = nullptr;
    void StartTutorial1();
    void StartTutorial2();
    // Ends a running tutorial at once and takes its overlays away (tools
    // that play a tutorial level as an ordinary one).
    void StopTutorial();
    void HandleTutorialTouch(const engine::Touches& touches);
    void HandleTutorialTouchesEnded();
    // Tutorial one's hand drawing the beam, from the start of its moves.
    void RestartHandDemo();

    // ---- Controls, popups and help (ui/) -------------------------------------
    engine::Node* hudLayer = nullptr;
    engine::Label* fuelReadout = nullptr;  // the fuel as a number, on the gauge
    // Above the controls (hudLayer), below popups: the drag preview, the
    // finger ring and the delete rectangle, kept in world space by the camera.
    engine::Node* editorOverlay = nullptr;
    static constexpr int kEditorOverlayZ = 150;
    engine::MenuItemImage* playButton = nullptr;
    engine::MenuItemImage* cancelButton = nullptr;
    engine::MenuItemImage* menuButton = nullptr;
    engine::MenuItemImage* beamButton = nullptr;
    engine::MenuItemImage* undoButton = nullptr;
    engine::MenuItemImage* deleteButton = nullptr;
    engine::MenuItemImage* solutionButton = nullptr;
    engine::Label* beamsLeftLabel = nullptr;
    engine::Label* goLabel = nullptr;
    engine::ProgressTimer* fuelGauge = nullptr;
    engine::Node* buyInstrOverlay = nullptr;
    engine::Node* switchInstrOverlay = nullptr;
    bool buyInstrShown = false;
    bool switchInstrShown = false;
    // Picks the result panel's text variant; tests replace it.
    static int (*randomNumber)();

    void AddActionButtons();
    // Construction controls at their places (true) or 300 points off screen.
    void ResetConstructionMenu(bool shown);
    void HideConstructionMenu();
    void ShowConstructionMenu();
    void ShowSimulationMenu();
    void HideSimulationMenu();
    void UpdateProgressColor();
    void updateButtonsQuantities();
    void HideBuyInstr(float = 0.0f);
    void ShowBuyInstr();
    void ShowSwitchInstr();
    void HideSwitchBeamInstr(float = 0.0f);
    void ShowWinLose(int stars);
    // The popup slot: one child of the scene at z 207, tag 1040.
    void ShowPopup(engine::Node* popup);
    // The keys panel (F1 or ?), in the popup slot; its text keys in order.
    void ShowKeysHelp();
    static const std::vector<std::string>& keysHelpLines();
    bool keysHelpOpen = false;
    static constexpr int kKeysHelpTitleTag = 1051;
    void RemovePopup();
    void CancelBuy(engine::Node* sender);
    void ShowBuyBeamsPopup();
    void ShowOutOfFuelPopup();
    // kind 0 beams, 1 fuel, anything else a solution.
    void ShowNotEnoughCoins(int kind);
    void BuyBeams(engine::Node* sender);
    void BuyFuel(engine::Node* sender);
    void ShowHelp(float);
    void ShowSolutionButton();
    // Beams-left text and the undo and delete states, every construction frame.
    void updateConstructionControls();

    // ---- Solution viewer (ui/SolutionViewer.cpp) ------------------------------
    // Loading panels still waiting for their answer, oldest first.
    std::vector<engine::Node*> solutionLoadingPanels;

    void ShowSolution(engine::Node* sender);
    void BuySolution(engine::Node* sender);
    void ShowSolutionLoading(const char* textKey);
    // The viewer for a saved picture; false when there is no readable one.
    bool ShowSolutionViewer(const std::string& picturePath);
    // After a failed download: the picture could not be loaded, and trying
    // again is free.
    void ShowSolutionNotLoaded();
    void downLoadImage(int level);
    void onImageDownLoaded(engine::HttpClient* client, engine::HttpResponse* response);

    // ---- Tutorials (ui/) ----------------------------------------------------
    // The tutorial-one run: overlays hidden, play controls slid away.
    void TutorialOneStartRun();
    // A demonstration run ended: show `textKey`, go to `nextStep`, overlays back.
    void TutorialShowRunLost(const char* textKey, int nextStep);
};
