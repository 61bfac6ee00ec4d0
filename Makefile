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
# The balance bot: each kind of player (casual, engaged, max) on every seed, for the hours its
# targets cover, at the game's own frame step; BALANCE_TUNED are the seeds the tables were tuned on
# (a miss on any other is a miss all the same). At most BALANCE_JOBS runs at a time.
BALANCE_SEEDS ?= 1 2 3 4 5 6 7 8
BALANCE_TUNED ?= 1 2 3 4
BALANCE_HOURS_casual ?= 2
BALANCE_HOURS_engaged ?= 10
BALANCE_HOURS_max ?= 11
BALANCE_JOBS ?= 6
BALANCE_OUT ?= $(BUILD)/balance
# An engaged bot that rises again whenever it is worth it, for BALANCE_RISE_HOURS (eleven runs and
# more) on seed BALANCE_RISE_SEED: its table of runs, judged run by run, and plots.
BALANCE_RISE_PROFILE ?= engaged
BALANCE_RISE_SEED ?= 1
BALANCE_RISE_HOURS ?= 36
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

# Plays the shipped tables as each kind of player on every seed (BALANCE_JOBS runs side by side),
# each writing its event log, and beside them an engaged bot that rises again for BALANCE_RISE_HOURS; then
# draws docs/balance/*.png and the report blocks of docs/balance.md.
# Fails when a target is missed on any profile and seed, and when a run ends early (a broken
# invariant, a wall beyond the bot's limit, a game that never starts), after drawing what it has.
balance: build
	@rm -rf $(BALANCE_OUT) && mkdir -p $(BALANCE_OUT)
	@( $(BUILD)/shadow-riser --headless --bot $(BALANCE_RISE_HOURS) --bot-profile $(BALANCE_RISE_PROFILE) \
		--seed $(BALANCE_RISE_SEED) --data-dir $(BALANCE_OUT)/data-rise \
		--bot-rise $(BALANCE_OUT)/runs.csv --bot-csv $(BALANCE_OUT)/rise.csv > $(BALANCE_OUT)/rise.log 2>&1; \
		echo $$? > $(BALANCE_OUT)/rise.rc; echo "rise: $$(tail -n 1 $(BALANCE_OUT)/rise.log)" ) & \
	for p in casual engaged max; do for s in $(BALANCE_SEEDS); do echo $$p $$s; done; done | \
	xargs -P $(BALANCE_JOBS) -n 2 sh -c 'case $$0 in casual) h=$(BALANCE_HOURS_casual);; \
		engaged) h=$(BALANCE_HOURS_engaged);; *) h=$(BALANCE_HOURS_max);; esac; n=$$0-seed$$1; \
		$(BUILD)/shadow-riser --headless --bot $$h --bot-profile $$0 --seed $$1 --data-dir $(BALANCE_OUT)/data-$$n \
		--bot-events $(BALANCE_OUT)/$$n.jsonl --bot-csv $(BALANCE_OUT)/$$n.csv > $(BALANCE_OUT)/$$n.log 2>&1; \
		echo $$? > $(BALANCE_OUT)/$$n.rc; echo "$$n: $$(tail -n 1 $(BALANCE_OUT)/$$n.log)"'; wait
	@$(PYTHON) tools/balance_report.py --events $(BALANCE_OUT) --tuned $(subst $(space),$(comma),$(strip $(BALANCE_TUNED))) \
		--out docs/balance --doc docs/balance.md; report=$$?; \
	$(PYTHON) tools/rise_report.py --rises $(BALANCE_OUT)/runs.csv --rise-rows $(BALANCE_OUT)/rise.csv \
		--seed $(BALANCE_RISE_SEED) --profile $(BALANCE_RISE_PROFILE) --out docs/balance --doc docs/balance.md || report=1; \
	for f in $(BALANCE_OUT)/*.rc; do [ "$$(cat $$f)" = 0 ] || { report=1; \
		echo "balance: the run $$(basename $$f .rc) ended early with exit code $$(cat $$f); see $${f%.rc}.log"; }; done; \
	exit $$report

# One casual run of its two hours on seed 1, its plots in the build folder (docs/ untouched).
balance-quick: build
	@rm -rf $(BALANCE_OUT)/quick && mkdir -p $(BALANCE_OUT)/quick
	$(BUILD)/shadow-riser --headless --bot $(BALANCE_HOURS_casual) --bot-profile casual --seed 1 \
		--data-dir $(BALANCE_OUT)/quick/data --bot-events $(BALANCE_OUT)/quick/casual-seed1.jsonl \
		> $(BALANCE_OUT)/quick/casual-seed1.log 2>&1; tail -n 1 $(BALANCE_OUT)/quick/casual-seed1.log
	$(PYTHON) tools/balance_report.py --events $(BALANCE_OUT)/quick --tuned 1 --out $(BALANCE_OUT)/quick/plots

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
