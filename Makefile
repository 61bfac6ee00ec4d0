# Front door of the build. `make run` and `make test` work from a fresh clone.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DSR_WERROR=ON
endif
ARGS ?=
# The balance bot: simulated hours of the long and the quick run, the fixed seed, the frame step
# (1/30 s: twice the speed of the default step, the same pacing), the distribution's Python.
BALANCE_HOURS ?= 24
BALANCE_QUICK_HOURS ?= 2
BALANCE_SEED ?= 1
BALANCE_STEP ?= 0.0333333
BALANCE_OUT ?= $(BUILD)/balance
# More seeds, run side by side with the long run: the verdict must hold on each of them too.
BALANCE_SPREAD_SEEDS ?= 2 3 4 5 6 7 8
BALANCE_SPREAD_HOURS ?= 11
comma := ,
space := $(subst ,, )
PYTHON ?= /usr/bin/python3

KILLS      ?= 500
KILL_SEED  ?= 16

.PHONY: web-deps web run-web test-web bench-web deps build run test test-asan test-kill bench fuzz fuzz-long soak monkey balance balance-quick clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run.sh $(BUILD)/shadow-riser $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSR_SANITIZE=ON -DSR_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# The game killed with SIGKILL at KILLS seeded random moments of play (tools/kill_test.py).
test-kill: build
	@python3 tools/kill_test.py --game $(BUILD)/shadow-riser --kills $(KILLS) --seed $(KILL_SEED)

bench: build
	@./scripts/bench.sh $(BUILD)

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSR_FUZZ=ON -DSR_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# The bot plays SOAK_HOURS (default 24) simulated hours in the ASan + UBSan build and, alongside,
# in the Release build (the memory a player's device sees), invariants on in both; then the monkey.
soak: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSR_SANITIZE=ON -DSR_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target shadow-riser
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target shadow-riser
	@./scripts/soak.sh $(ASAN_BUILD) $(BUILD)
	@./scripts/monkey.sh $(ASAN_BUILD)

# The monkey (random taps, drags, back keys, pauses, clock jumps, restarts, loads) for MONKEY_HOURS
# game hours (default 1) on each of MONKEY_SEEDS (default 1..10) at mixed rates, in the ASan + UBSan
# build, every invariant checked after every frame (scripts/monkey.sh).
monkey: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSR_SANITIZE=ON -DSR_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target shadow-riser
	@./scripts/monkey.sh $(ASAN_BUILD)

# Every fuzz target FUZZ_MINUTES minutes (default 10) under ASan + UBSan; a table of executions and findings.
fuzz-long: fuzz
	@./scripts/fuzz-long.sh $(FUZZ_BUILD)

# Plays the shipped tables for a day and two hours on the fixed seed, and for BALANCE_SPREAD_HOURS on
# each of the other seeds side by side, and draws docs/balance/*.png and the report block of
# docs/balance.md. Fails when a target is missed on any of them, and when a run ends early (a broken
# invariant, a wall beyond the bot's limit, a game that never starts), after drawing what it has.
BALANCE_BOT = $(BUILD)/shadow-riser --headless --step $(BALANCE_STEP)
balance: build
	@mkdir -p $(BALANCE_OUT)
	@rm -rf $(BALANCE_OUT)/data-* $(BALANCE_OUT)/*.rc
	@run() { name=$$1; shift; $(BALANCE_BOT) "$$@" --data-dir $(BALANCE_OUT)/data-$$name \
			--bot-csv $(BALANCE_OUT)/$$name.csv > $(BALANCE_OUT)/$$name.log 2>&1; \
		echo $$? > $(BALANCE_OUT)/$$name.rc; echo "$$name: $$(tail -n 1 $(BALANCE_OUT)/$$name.log)"; }; \
	run quick --bot $(BALANCE_QUICK_HOURS) --seed $(BALANCE_SEED); \
	for s in $(BALANCE_SPREAD_SEEDS); do run seed$$s --bot $(BALANCE_SPREAD_HOURS) --seed $$s & done; \
	run long --bot $(BALANCE_HOURS) --seed $(BALANCE_SEED); wait
	@$(PYTHON) tools/balance_report.py --csv $(BALANCE_OUT)/long.csv --quick $(BALANCE_OUT)/quick.csv \
		$(if $(strip $(BALANCE_SPREAD_SEEDS)),--spread $(subst $(space),$(comma),$(strip $(foreach s,$(BALANCE_SPREAD_SEEDS),$(BALANCE_OUT)/seed$(s).csv)))) \
		--out docs/balance --doc docs/balance.md; report=$$?; \
	for f in $(BALANCE_OUT)/*.rc; do [ "$$(cat $$f)" = 0 ] || { report=1; \
		echo "balance: the run $$(basename $$f .rc) ended early with exit code $$(cat $$f); see $${f%.rc}.log"; }; done; \
	exit $$report

# The quick run alone, its plots in the build folder (docs/ untouched).
balance-quick: build
	@rm -rf $(BALANCE_OUT)/data-quick && mkdir -p $(BALANCE_OUT)
	$(BUILD)/shadow-riser --headless --bot $(BALANCE_QUICK_HOURS) --seed $(BALANCE_SEED) --step $(BALANCE_STEP) \
		--data-dir $(BALANCE_OUT)/data-quick --bot-csv $(BALANCE_OUT)/quick.csv > $(BALANCE_OUT)/quick.log 2>&1; \
		tail -n 1 $(BALANCE_OUT)/quick.log
	$(PYTHON) tools/balance_report.py --csv $(BALANCE_OUT)/quick.csv --out $(BALANCE_OUT)/plots

# The browser build (scripts/web/): the toolchain and the libraries' Debian sources are installed
# and built once into $(WEB_BUILD)/deps; the game goes into $(WEB_BUILD).
WEB_BUILD ?= build-web
WEB_JOBS  ?= 6
WEB_HOST  ?= 127.0.0.1
WEB_PORT  ?= 8080
web-deps:
	@./scripts/web/install.sh $(WEB_BUILD)/deps
	@JOBS=$(WEB_JOBS) ./scripts/web/build-deps.sh $(WEB_BUILD)/deps

web: web-deps
	@JOBS=$(WEB_JOBS) ./scripts/web/build.sh $(WEB_BUILD)

# Serves the page (gzip transfer); WEB_HOST=0.0.0.0 lets a phone on the same network open it.
run-web: web
	@/usr/bin/python3 scripts/web/serve.py --dir $(WEB_BUILD) --host $(WEB_HOST) --port $(WEB_PORT)

# The browser's three budgets; the native battle benchmark of build/ is the yardstick.
bench-web: web build
	@/usr/bin/python3 scripts/web/bench_web.py --dir $(WEB_BUILD) --native $(BUILD)

# The page played by touch in headless chromium at phone size; screenshots in $(WEB_BUILD)/test-web/.
test-web: web
	@/usr/bin/python3 scripts/web/test_web.py --dir $(WEB_BUILD) --out $(WEB_BUILD)/test-web

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
