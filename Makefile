# The two everyday commands: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
export CCACHE_DIR ?= $(HOME)/.cache/tavoro-ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_MAXSIZE ?= 5G

.PHONY: deps configure build run test test-asan fuzz bench package package-check screenshot gallery clean

deps:
	@scripts/install-deps

# clang: g++ 12 destroys some temporaries inside co_await expressions twice.
CC_BIN ?= clang-16
CXX_BIN ?= clang++-16

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=$(CC_BIN) -DCMAKE_CXX_COMPILER=$(CXX_BIN)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	@start=$$(date +%s); cmake --build $(BUILD_DIR) -j $(JOBS); rc=$$?; \
	  echo "build took $$(( $$(date +%s) - start )) s"; exit $$rc

# Only the app and the demo stack's fakes; with no backend configured the app runs against them.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target TavoroTV tavoro_fake_backend tavoro_fake_panel tavoro_fake_tmdb tavoro_fake_video_site tavoro_fake_tv
	scripts/run-demo $(BUILD_DIR)

# ctest's slots are thirds of cores (TAVORO_TEST_SLOTS_PER_TEST in cmake/Tavoro.cmake).
CTEST_SLOTS = $(shell echo $$(( $(JOBS) * 3 )))

# The window suites run side by side as far as the memory free allows (scripts/test-memory-spec).
test: build
	@start=$$(date +%s); scripts/test-memory-spec $(BUILD_DIR)/test-memory.json && cd $(BUILD_DIR) && \
	  ctest --output-on-failure -j $(CTEST_SLOTS) --timeout 600 --resource-spec-file test-memory.json; rc=$$?; \
	  echo "tests took $$(( $$(date +%s) - start )) s"; exit $$rc

# Every parser's fuzz target with AddressSanitizer and UndefinedBehaviorSanitizer, built in its
# own folder and run FUZZ_SECONDS each (FUZZ_TARGET=m3u for one). Inputs that fail land in
# $(FUZZ_BUILD_DIR)/findings/<target>/; a fixed one goes to tests/fuzz/<target>/ as a reproducer.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGET ?=

$(FUZZ_BUILD_DIR)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORO_FUZZ=ON \
	  -DTAVORO_BUILD_TESTS=OFF -DTAVORO_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=$(CC_BIN) -DCMAKE_CXX_COMPILER=$(CXX_BIN)

fuzz: deps $(FUZZ_BUILD_DIR)/build.ninja
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target $(if $(FUZZ_TARGET),fuzz_$(FUZZ_TARGET),tavoro_fuzz_targets)
	scripts/run-fuzz $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGET)

# Tests built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer in their own
# folder; any report fails the test. Leak suppressions (system libraries only) are in one file.
ASAN_BUILD_DIR ?= build-asan
# Reports name functions and lines only with a symbolizer (Debian's llvm package).
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$(CURDIR)/tools/sanitizers/asan.supp \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitizers/lsan.supp:print_suppressions=0 \
  ASAN_SYMBOLIZER_PATH=$(shell command -v llvm-symbolizer)

$(ASAN_BUILD_DIR)/build.ninja:
	cmake -S . -B $(ASAN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORO_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=$(CC_BIN) -DCMAKE_CXX_COMPILER=$(CXX_BIN)

test-asan: deps $(ASAN_BUILD_DIR)/build.ninja
	@start=$$(date +%s); cmake --build $(ASAN_BUILD_DIR) -j $(JOBS) || exit 1; \
	  scripts/test-memory-spec $(ASAN_BUILD_DIR)/test-memory.json && cd $(ASAN_BUILD_DIR) && \
	  $(SANITIZER_ENV) ctest --output-on-failure -j $(CTEST_SLOTS) --resource-spec-file test-memory.json; rc=$$?; \
	  echo "sanitizer build and tests took $$(( $$(date +%s) - start )) s"; exit $$rc

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tavoro_benchmarks
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; scripts/run-on-xvfb -s "-screen 0 1920x1080x24 -noreset" $$b --benchmark_min_time=0.05 || exit 1; done

# The Debian package (CPack, dependencies from dpkg-shlibdeps), checked by lintian; warnings kept
# are listed, with their reasons, in packaging/README.md.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
	lintian --fail-on error --suppress-tags-from-file packaging/lintian-kept $(BUILD_DIR)/tavoro-tv_*.deb

# Installs the package into a clean Debian 12 root and starts it there to its sign-in window
# (packages from the Debian registry, cached in ~/.cache/tavoro-package-check).
package-check: package
	scripts/package-check $(BUILD_DIR)

# One PNG per shared component and state, light and dark, German and Arabic.
gallery: build
	rm -rf $(BUILD_DIR)/gallery
	scripts/run-on-xvfb -s "-screen 0 1920x1080x24 -noreset" $(BUILD_DIR)/bin/tavoro_gallery $(BUILD_DIR)/gallery

screenshot: build
	tools/screenshot/screenshot $(BUILD_DIR)/bin/TavoroTV $(BUILD_DIR)/screenshot.png

clean:
	rm -rf $(BUILD_DIR)
