# The two commands of the README. Each does all of its own set-up.
BUILD      ?= build
BUILD_ASAN ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: play test build deps configure asan asan-build fuzz bench package clean web-deps web serve-web web-test

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/app/spanwright

# Every test, then the game's tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the browser build's tests.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300; \
	status=$$?; \
	cd $(CURDIR) && $(MAKE) --no-print-directory asan || status=1; \
	$(MAKE) --no-print-directory web-test || status=1; \
	exit $$status

# The sanitizer build uses clang, the main build the system's GCC, so every
# test run compiles the code with both. A tree configured with another
# compiler is made afresh.
# The fuzz targets (fuzz/) live in the same tree; its tests run each for
# about 10 s on its seeds.
asan-build: deps
	@if [ -f $(BUILD_ASAN)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$$' $(BUILD_ASAN)/CMakeCache.txt; then \
	  echo "$(BUILD_ASAN) was configured with another compiler; configuring it afresh with clang"; \
	  rm -rf $(BUILD_ASAN); \
	fi
	@cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DSPANWRIGHT_SANITIZE=ON -DSPANWRIGHT_FUZZ=ON \
	  -DSPANWRIGHT_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)

asan: asan-build
	@cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) --timeout 600

# Every fuzz target for FUZZ_SECONDS each (default 60). What they find
# stays in $(BUILD_ASAN)/fuzz/work/<target>/.
FUZZ_SECONDS ?= 60
fuzz: asan-build
	@cd $(BUILD_ASAN) && SPANWRIGHT_FUZZ_SECONDS=$(FUZZ_SECONDS) ASAN_OPTIONS=detect_leaks=1 \
	  ctest --output-on-failure -j $(JOBS) -L fuzz --timeout $$(( $(FUZZ_SECONDS) * 2 + 120 ))

# The Debian package, from the same rules as `cmake --install`.
package: build
	@cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The browser build's libraries, built for WebAssembly from Debian's source
# packages into $(BUILD_WEB)/deps (once; later runs find them built).
BUILD_WEB ?= build-web
web-deps: deps
	@WEB_BUILD=$(CURDIR)/$(BUILD_WEB) JOBS=$(JOBS) bash scripts/build-web-deps

# The browser build in $(BUILD_WEB)/game, with emscripten. Its pictures,
# sounds and texts come from the desktop build's generators.
web: web-deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target spanwright_assets
	@. scripts/web-env && emcmake cmake -S . -B $(BUILD_WEB)/game -DCMAKE_BUILD_TYPE=Release \
	  -DSPANWRIGHT_WEB_DEPS=$(CURDIR)/$(BUILD_WEB)/deps/prefix \
	  -DSPANWRIGHT_ASSET_DIR=$(CURDIR)/$(BUILD)/assets >/dev/null
	@. scripts/web-env && cmake --build $(BUILD_WEB)/game -j $(JOBS)

# The browser build's tests: the game played by touch in headless Chromium
# at a phone's screen (pictures of each step in $(WEB_TEST_SHOTS) if set),
# and its simulator, under node, playing every golden run and checking
# every level to the same byte as the desktop's simulator.
WEB_TEST_SHOTS ?=
web-test: build web
	@node web/test/phone_test.mjs $(BUILD_WEB)/site $(WEB_TEST_SHOTS); \
	status=$$?; \
	SPANWRIGHT_WEB_SIM=$(CURDIR)/$(BUILD_WEB)/game/web/spanwright-sim.js \
	  $(BUILD)/tests/test_scene --gtest_filter='LevelRunInTheBrowser.*' || status=1; \
	exit $$status

# The browser build's site on this machine only: http://127.0.0.1:$(WEB_PORT)/
WEB_PORT ?= 8024
serve-web: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(BUILD_WEB)/site

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_WEB)
