#!/usr/bin/env python3
"""CPU time of the jobs that the program and its peers both do, the sides
interleaved run by run so that the machine's load falls on all alike. Each figure is the
median over the rounds of a process's user + system time (os.wait4, to the microsecond);
the ratio is the peer's median over ours. The peak memory of
our side is measured apart, once.

  bench/peers_speed.py PROGRAM AE_PEER [ROUNDS]

PROGRAM is the program beside its editions/ and catalogs/; AE_PEER the driver of
astronomy-engine's C version over the same jobs (built from its source as its README
says); PyEphem (python3-ephem) runs bench/pyephem_*.py. Both the peer and the program take
the editions' delta T (AE_DELTAT), so that UT times compare."""
import os, statistics, subprocess, sys, tempfile

here = os.path.dirname(os.path.abspath(__file__))
if len(sys.argv) < 3:
    sys.exit("usage: bench/peers_speed.py PROGRAM AE_PEER [ROUNDS]")
sx, ae = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
for program in (sx, ae):
    if not os.access(program, os.X_OK):
        sys.exit(f"bench/peers_speed.py: {program} is not a program that can be run")
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7
place = ["--lat", "41.88", "--lon", "-87.63", "--zone", "-6"]
span = ["phenomena", "--start", "1961-01-01", "--days", "35794", "--format", "csv"]
py = ["/usr/bin/python3"]  # Debian's, with python3-ephem
jobs = [
    ("A year of Sun rise/transit/set + 3 twilights", [
        [sx, "riseset", "--object", "SUN", "--start", "2027-01-01", "--lines", "365", "--format", "csv"] + place,
        [sx, "riseset", "--object", "SUN", "--start", "2027-01-01", "--lines", "365", "--format", "csv", "--twilight"] + place],
     [[ae, "sun", "2027", "41.88", "-87.63", "-6"]], [py + [f"{here}/pyephem_sun_year.py", "2027", "41.88", "-87.63", "-6"]]),
    ("A year of moonrise/transit/moonset", [
        [sx, "riseset", "--object", "MOON", "--start", "2027-01-01", "--lines", "365", "--format", "csv"] + place],
     [[ae, "moon", "2027", "41.88", "-87.63", "-6"]], None),
    ("Phases, seasons, lunar apsides and nodes 1961-2058", [[sx] + span + ["--only", "phases,seasons,moon"]],
     [[ae, "phases", "1961", "2058"]], None),
    ("Solar and lunar eclipses, transits 1961-2058", [[sx] + span + ["--only", "eclipses"]],
     [[ae, "eclipses", "1961", "2058"]], None),
    ("Local solar eclipses at one place 1961-2058", [[sx] + span + ["--only", "eclipses", "--lat", "41.88", "--lon", "-87.63"]],
     [[ae, "local", "1961", "2058", "41.88", "-87.63"]], None),
    ("phenomena of 2027 (all kinds)", [[sx, "--year", "2027", "phenomena", "--format", "csv"]], [[ae, "year", "2027"]], None),
    ("A year of daily pages, text", [[sx, "almanac", "--start", "2027-01-01", "--days", "365"]], None, None),
    ("A year of daily pages, CSV", [[sx, "almanac", "--start", "2027-01-01", "--days", "365", "--format", "csv", "--output", "OUT/y.csv"]], None, None),
    ("A year of daily pages, PDF", [[sx, "almanac", "--start", "2027-01-01", "--days", "365", "--format", "pdf", "--output", "OUT/y.pdf"]], None, None),
]


def run(commands, out, env):
    """CPU seconds of the commands run one after another."""
    cpu = 0.0
    for c in commands:
        c = [a.replace("OUT", out) for a in c]
        with open(os.devnull, "w") as null:
            p = subprocess.Popen(c, stdout=null, stderr=null, env=env)
            _, status, usage = os.wait4(p.pid, 0)
        if status != 0:
            sys.exit(f"failed ({status}): {' '.join(c)}")
        cpu += usage.ru_utime + usage.ru_stime
    return cpu


def peak(commands, out, env):
    """The largest peak memory of the commands, MiB (GNU time: a forked Python's own pages
    would count in the child's peak otherwise)."""
    most = 0
    for c in commands:
        c = [a.replace("OUT", out) for a in c]
        r = subprocess.run(["/usr/bin/time", "-f", "%M"] + c, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True)
        most = max(most, int(r.stderr.strip().splitlines()[-1]))
    return most / 1024


with tempfile.TemporaryDirectory() as out:
    table = os.path.join(out, "deltat")
    with open(table, "w") as f:
        for line in subprocess.run([sx, "--editions"], capture_output=True, text=True).stdout.splitlines()[1:]:
            cells = line.split()
            if cells and cells[0].isdigit():
                f.write(f"{cells[0]} {cells[-3]}\n")
    env = dict(os.environ, AE_DELTAT=table)
    times = {}
    for _ in range(rounds):
        for name, ours, peer, pyephem in jobs:
            for side, commands in (("ours", ours), ("ae", peer), ("pyephem", pyephem)):
                if commands:
                    times.setdefault((name, side), []).append(run(commands, out, env))
    print("| Job | this program | peak memory | astronomy-engine C | PyEphem |")
    print("|---|---|---|---|---|")
    for name, ours, peer, pyephem in jobs:
        t = statistics.median(times[(name, "ours")])
        cells = [name, f"{t * 1000:.1f} ms", f"{peak(ours, out, env):.1f} MiB"]
        for side in ("ae", "pyephem"):
            if (name, side) in times:
                p = statistics.median(times[(name, side)])
                cells.append(f"{p * 1000:.1f} ms ({p / t:.2f}× ours)")
            else:
                cells.append("–")
        print("| " + " | ".join(cells) + " |")
