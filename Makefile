# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

FUZZ_BUILD ?= build-fuzz
SHELL := /bin/bash

.PHONY: deps configure build run test bench fuzz package package-check repo package-test-chroot

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run.sh $(BUILD)

# CTest pads every result line to its longest test name (over a hundred characters for the
# parameterised cases); the dots go, the status stays ctest's.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS) | sed -u -E 's/ \.{3,} */  /'; exit $${PIPESTATUS[0]}

# The benchmarks are built only when asked for: this turns them on in the build folder.
bench: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DARRANGE_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@scripts/bench.sh $(BUILD)

# Each fuzz target for FUZZ_SECONDS seconds (60 unless set), in a clang build of its own.
fuzz: deps
	@scripts/fuzz.sh $(FUZZ_BUILD)

# The Debian package arrange and its debug symbols arrange-dbgsym (a .ddeb), in the build folder;
# every file in them carries the time of the last commit.
package: build
	@cd $(BUILD) && cpack -G DEB

# The package built in two copies of the tree, in two folders, compared byte for byte (two
# whole builds: some minutes, so not part of `make test`).
package-check: deps
	@tests/packaging/package-check.sh . $(JOBS)

# The signed apt repository of the packages in the build folder, in REPO (build/repo unless
# set), signed by the gpg key REPO_KEY (a key id or fingerprint in gpg's keyring).
REPO ?= $(BUILD)/repo
REPO_KEY ?=
repo: package
	@packaging/make-repo.sh $(REPO) "$(REPO_KEY)" $(BUILD)/*.deb $(BUILD)/*.ddeb

# Install, upgrade through the signed repository and purge in a minimal Debian 12 root: needs
# root, mmdebstrap and the Debian mirror (MIRROR).
MIRROR ?= http://deb.debian.org/debian
package-test-chroot: package
	@command -v mmdebstrap >/dev/null || apt-get install -y -qq mmdebstrap
	@JOBS=$(JOBS) tests/packaging/chroot-upgrade-test.sh $(BUILD) . $(MIRROR)
