# The two commands of the README: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CONTEST ?=
CONTEST_DIR ?= contest
# The known-calls database make run copies into a contest folder without one.
SCP_SOURCE ?= /usr/share/hamradio-files/MASTER.SCP
BUILD_TYPE ?= Release
# Extra cmake -D settings for every configure (the build tests use it).
CMAKE_FLAGS ?=
# make windows / make windows-zip: the cross-built Windows program.
WIN_BUILD ?= build-win
# make install / make uninstall: the prefix, and a staging folder before it.
PREFIX ?= /usr/local
DESTDIR ?=
# make deb: the package's own tree, built for /usr.
DEB_BUILD ?= build-deb

# The makes that cmake --build runs below this one would otherwise each say
# which folder they enter and leave.
MAKEFLAGS += --no-print-directory

.PHONY: all build run test test-asan bench function-order fuzz clean deps test-deps bench-deps fuzz-deps deb-deps \
	install uninstall deb windows windows-zip windows-deps windows-test

# The logger and its man page: what make install puts in place.
all: build
	@cmake --build $(BUILD) --target manpage

deps:
	@bash tools/install-deps.sh

test-deps:
	@bash tools/install-deps.sh --test

bench-deps:
	@bash tools/install-deps.sh --bench

fuzz-deps:
	@bash tools/install-deps.sh --fuzz

deb-deps:
	@bash tools/install-deps.sh --deb

# Only the logger: configuring asks for no test library and nothing else is
# compiled. A tree configured for the tests before keeps its settings.
build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target ravnlog

# Starts the logger in contest/ (or CONTEST_DIR), with the shipped prefix
# list copied in when it is not there yet, and Debian's MASTER.SCP when it is
# installed and the folder has none (in any case of its name).
run: build
	@mkdir -p "$(CONTEST_DIR)"
	@if [ -f data/ZOVIDA.DAT ] && [ ! -f "$(CONTEST_DIR)/ZOVIDA.DAT" ]; then cp data/ZOVIDA.DAT "$(CONTEST_DIR)/"; fi
	@if [ -f "$(SCP_SOURCE)" ] && ! ls -A "$(CONTEST_DIR)" | grep -qix master.scp; then \
	  cp "$(SCP_SOURCE)" "$(CONTEST_DIR)/MASTER.SCP"; fi
	@cd "$(CONTEST_DIR)" && "$(abspath $(BUILD))/ravnlog" $(CONTEST)

test: test-deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRAVN_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory windows-test

test-asan: test-deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRAVN_SANITIZE=ON -DRAVN_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

bench: bench-deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRAVN_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target ravn_bench ravnlog ravn_program_bench ravn_key_instructions ravn_wine_bench
	@$(BUILD)/ravn_bench
	@$(BUILD)/ravn_program_bench
	@$(BUILD)/ravn_key_instructions
	@bash bench/rig_wakeups.sh $(BUILD)
	@cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DRAVN_BENCH=ON >/dev/null
	@cmake --build $(WIN_BUILD) -j$(JOBS) --target ravnlog console_floor
	@$(BUILD)/ravn_wine_bench $(WIN_BUILD)/ravnlog.exe $(WIN_BUILD)/console_floor.exe

# The logger's functions in the order a session runs them, a key's first
# (cmake/ravnlog-functions.txt, which lld lays out): made anew from the
# sessions of ravn_key_instructions under callgrind.
function-order: bench-deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRAVN_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target ravnlog ravn_key_instructions
	@rm -rf $(BUILD)/function-order
	@$(BUILD)/ravn_key_instructions --keep $(BUILD)/function-order
	@python3 tools/function-order.py $(BUILD)/function-order > cmake/ravnlog-functions.txt
	@rm -rf $(BUILD)/function-order
	@echo "cmake/ravnlog-functions.txt: $$(wc -l < cmake/ravnlog-functions.txt) functions"

# The readers of the .LOG, the .PAR and ZOVIDA.DAT and the key decoder under
# libFuzzer with the sanitizers, built by clang in a tree of their own and
# run for FUZZ_SECONDS each, all at once, from the seeds in fuzz/corpus.
fuzz: fuzz-deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVN_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# What make install wrote, for make uninstall: one record for each DESTDIR
# and PREFIX installed into from this tree, so that an install elsewhere
# leaves it alone. $(BUILD)/installs/KEY/ holds `where` (the two),
# `files` (cmake's install manifest) and `folders` (the folders it made).
INSTALLS = $(BUILD)/installs
RECORD = $(INSTALLS)/$(shell printf '%s\n%s\n' "$(DESTDIR)" "$(PREFIX)" | cksum | tr ' ' -)
WHERE = PREFIX='$(PREFIX)'$(if $(DESTDIR), DESTDIR='$(DESTDIR)')

# The binary to PREFIX/bin, the prefix list and its licence to
# PREFIX/share/ravnlog, the man page to PREFIX/share/man/man1, the copyright
# file and the changelog to PREFIX/share/doc/ravnlog.
install: deps
	@cmake -S . -B "$(BUILD)" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_INSTALL_PREFIX="$(PREFIX)" $(CMAKE_FLAGS) >/dev/null
	@cmake --build "$(BUILD)" -j$(JOBS) --target ravnlog manpage
	@mkdir -p "$(RECORD)"
	@printf '%s\n' "$(WHERE)" > "$(RECORD)/where"
	@DESTDIR="$(DESTDIR)" RAVN_FOLDER_RECORD="$(abspath $(RECORD))/folders" cmake --install "$(BUILD)"
	@cp "$(BUILD)/install_manifest.txt" "$(RECORD)/files"

# Removes exactly the files that make install from this tree wrote into the
# same DESTDIR and PREFIX, then the folders that install made, deepest
# first, each when it is left empty, and the share/ravnlog folder likewise;
# then the record. Without a record of them it names those it has.
uninstall:
	@if [ ! -f "$(RECORD)/files" ]; then \
	  echo "make uninstall: nothing was installed from $(BUILD) with $(WHERE)"; \
	  for where in "$(INSTALLS)"/*/where; do \
	    [ -f "$$where" ] && echo "  installed from it: make uninstall $$(cat "$$where")"; \
	  done; \
	  exit 1; \
	fi
	@while IFS= read -r file || [ -n "$$file" ]; do \
	  if [ -e "$(DESTDIR)$$file" ] || [ -L "$(DESTDIR)$$file" ]; then \
	    echo "-- Removing: $(DESTDIR)$$file"; rm -f "$(DESTDIR)$$file" || exit 1; \
	  else \
	    echo "-- Already gone: $(DESTDIR)$$file"; \
	  fi; \
	done < "$(RECORD)/files"
	@folder=$$(sed -n 's|/ZOVIDA.DAT$$||p' "$(RECORD)/files"); \
	  if [ -n "$$folder" ]; then rmdir "$(DESTDIR)$$folder" 2>/dev/null || true; fi
	@if [ -f "$(RECORD)/folders" ]; then \
	  while IFS= read -r folder; do rmdir "$(DESTDIR)$$folder" 2>/dev/null || true; done < "$(RECORD)/folders"; \
	fi
	@rm -rf "$(RECORD)"

# A Debian package of the logger; its name is printed. DEB_MAINTAINER names
# who answers for it, "Name <address>".
DEB_MAINTAINER ?= ravnlog developers <ravnlog@example.org>
deb: deb-deps
	@cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DRAVN_DEB_MAINTAINER="$(DEB_MAINTAINER)" $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(DEB_BUILD) -j$(JOBS) --target ravnlog manpage
	@cd $(DEB_BUILD) && cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(DEB_BUILD)/*.deb

windows-deps:
	@bash tools/install-deps.sh --windows

# The cross toolchain is named when the Windows tree is first configured
# only: the tree keeps it, and cmake warns of one named again.
WIN_TOOLCHAIN = $(if $(wildcard $(WIN_BUILD)/CMakeCache.txt),,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)

# build-win/ravnlog.exe for 64-bit Windows, linked statically (MinGW-w64).
windows: windows-deps
	@cmake -S . -B $(WIN_BUILD) $(WIN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WIN_BUILD) -j$(JOBS) --target ravnlog

# ravnlog-VERSION-win64.zip: the .exe, the prefix list, its licence, README.txt.
windows-zip: windows
	@cmake --build $(WIN_BUILD) -j$(JOBS) --target windows-zip
	@ls $(WIN_BUILD)/*.zip

# The unit tests cross-built and the .exe in tmux, both under Wine in a
# Wine prefix made for the run (make test runs them too).
windows-test: test-deps
	@cmake -S . -B $(WIN_BUILD) $(WIN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release -DRAVN_TESTS=ON >/dev/null
	@cmake --build $(WIN_BUILD) -j$(JOBS)
	@ctest --test-dir $(WIN_BUILD) --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(WIN_BUILD)
