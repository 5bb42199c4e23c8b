"""What /proc says about a running program and the processes it started, for the benchmarks
that watch a scan and its decoder workers (stop_latency.py, content_memory.py)."""
import os


def children(pid):
    """The processes `pid` started that are there still (its decoder workers)."""
    found = []
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                found += [int(child) for child in f.read().split()]
    except OSError:  # gone meanwhile
        pass
    return found


def status_kb(pid, field):
    """A field of /proc/PID/status in kB (VmRSS, VmHWM); None once the process is gone or has
    let go of its memory on its way out."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def cpu_seconds(pid):
    """The processor time `pid` has used so far; None once it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            # After the name in brackets: state, ppid, ... utime and stime are the 12th and 13th.
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
