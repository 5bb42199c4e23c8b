# Thin wrapper over the CMake presets; see README for the two everyday commands.
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench package package-check clean format format-check

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Only the window program and its keyword file: the tests and benchmarks are not needed to try it.
run: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target quillane
	./build/$(PRESET)/app/quillane

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	bash bench/run.sh build/$(PRESET)

package: build
	cd build/$(PRESET) && cpack

# Checks the package with lintian and the AppStream and .desktop validators, installs it on
# this machine and starts the installed program: for CI machines.
package-check: package
	# The checkers, man and bash-completion to find the installed pages and completion, and
	# the locale data for the Chinese manual pages.
	bash scripts/install-deps.sh lintian appstream desktop-file-utils man-db bash-completion locales
	bash scripts/check-package.sh build/$(PRESET)

clean:
	rm -rf build

# clang-format over every C and C++ source of the tree, with the tree's .clang-format.
FORMAT_SOURCES = git ls-files -z '*.c' '*.cpp' '*.h'
format:
	bash scripts/install-deps.sh clang-format-14
	$(FORMAT_SOURCES) | xargs -0 clang-format-14 -i

# Fails, naming the places, where a source differs from what clang-format makes of it.
format-check:
	bash scripts/install-deps.sh clang-format-14
	$(FORMAT_SOURCES) | xargs -0 clang-format-14 --dry-run --Werror

# libFuzzer targets of the core (clang 14), each run FUZZ_SECONDS from its seed corpus.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz: deps
	# clang 14 and its runtime (libFuzzer, the sanitizers), on top of the ordinary build.
	bash scripts/install-deps.sh clang-14 libclang-rt-14-dev
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

# The whole test suite, window tests included, built with AddressSanitizer, LeakSanitizer and
# UBSan (the asan preset). Test discovery and the keyword-file build run sanitized programs
# too, so they get the same leak suppressions as the tests. UBSan's vptr check is left out: it
# probes memory through a pipe, which the decoder worker's sandbox refuses, and so takes every
# virtual call there for one on a broken object.
.PHONY: test-asan
test-asan: deps
	cmake --preset asan
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
	  cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The core and the terminal tools for 64-bit Windows (mingw-w64), beside a Linux build of the
# same tree that supplies the character data and the keyword file: the .exe files and
# Database_Official_Dic.dll land in build/windows/app. windows-test runs the Windows test suites
# under Wine, in a Wine prefix of its own (build/windows/wineprefix). icoutils makes the programs'
# icon, nsis the setup program, xdotool finds the installed program's window. Wine's Media
# Foundation reads videos through the building machine's GStreamer: its demuxers (base, good,
# ugly for ASF) and libav's decoders. python3 compares the two systems' content scores, on large
# JPEGs python3-pil makes of python3-skimage's photographs. SQLite, libarchive and the
# compression libraries libarchive reads through (zlib, bzip2, xz-utils' liblzma, zstd) are built
# from Debian's source packages (scripts/windows-sqlite.sh, scripts/windows-libarchive.sh):
# dpkg-dev unpacks them, tcl makes SQLite's amalgamation; the rest build with the CMake, Ninja and
# make the ordinary build has.
WINDOWS_DEPS = g++-mingw-w64-x86-64-posix wine wine64 googletest icoutils nsis xdotool dpkg-dev tcl \
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav \
  python3 python3-pil python3-skimage
.PHONY: windows windows-test windows-installer windows-installer-check
windows: deps
	bash scripts/install-deps.sh $(WINDOWS_DEPS)
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

# A test that fails is run up to twice more: Wine's server can end between two tests just as
# the next one connects ("recvmsg: Connection reset by peer"), and a test that read a video
# through Media Foundation can crash as its process ends, after every test passed (one run in
# ten or so: Wine's Media Foundation on GStreamer's threads), each failing a test for no fault
# of its own. A real fault fails every run.
#
# The window's tests need an X server: all of them share one Xvfb, and a Wine server left from an
# earlier run (bound to an X server gone since) is ended first.
windows-test: windows
	WINEPREFIX=$(CURDIR)/build/windows/wineprefix wineserver -k 2>/dev/null || true
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows -j $(JOBS) --repeat until-pass:3

# The setup program build/windows/quillane-VERSION-setup.exe and the portable
# build/windows/quillane-VERSION-windows-x64.zip.
windows-installer: windows
	cmake --build --preset windows -j $(JOBS) --target quillane_windows_packages

# Installs, starts and uninstalls under Wine, in a Wine prefix made afresh
# (build/windows/installer-wineprefix), on a virtual display: for CI machines.
windows-installer-check: windows-installer
	bash tests/windows/installer-round-trip.sh build/windows
