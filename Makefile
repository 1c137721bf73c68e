# make run   builds the program with its catalogues and editions, and starts it in the
#            working folder RUN_DIR (build/run unless given), where SX.DFT and output
#            files live; ARGS are passed on, e.g. make run ARGS="--year 2027"
# make test  builds everything and runs every test, then again under AddressSanitizer and
#            UndefinedBehaviorSanitizer
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR ?= build/run
ARGS ?=

.PHONY: all run test configure build build-program build-asan deps clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build build -j $(JOBS)

build-program: configure
	cmake --build build -j $(JOBS) --target starcodexarium

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSTARCODEXARIUM_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)

run: build-program
	@mkdir -p "$(RUN_DIR)"
	cd "$(RUN_DIR)" && "$(CURDIR)/build/starcodexarium" $(ARGS)

# The plain tests run as soon as their build is ready; the sanitized build follows.
test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)
	$(MAKE) build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-asan
