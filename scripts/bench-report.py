#!/usr/bin/env python3
"""Prints the benchmark table: each figure of the budget file with its budget, the median of
its runs and a verdict. With --strict, exits 1 when a median is over its budget."""
import json
import sys
from pathlib import Path

SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(path):
    """The median aggregate of every benchmark in one Google Benchmark JSON file, by name."""
    if not path.exists():
        return {}
    out = {}
    runs = {}
    for b in json.loads(path.read_text()).get("benchmarks", []):
        name = b.get("run_name", b["name"])
        if b.get("error_occurred"):
            out[name] = {"error": b.get("error_message", "error")}
        elif b.get("aggregate_name") == "median":
            out[name] = b
        elif b.get("run_type") == "iteration":
            runs.setdefault(name, []).append(b)
    for name, items in runs.items():  # a single run has no aggregates
        out.setdefault(name, items[len(items) // 2])
    return out


def value(entry, field, unit):
    """The figure in the table's unit, or None."""
    if entry is None or "error" in entry:
        return None
    raw = entry.get(field)
    if raw is None:
        return None
    if field in ("real_time", "cpu_time") and unit in SCALE:
        ns = raw * SCALE.get(entry.get("time_unit", "ns"), 1.0)
        return ns / SCALE[unit]
    return float(raw)


def main():
    args = [a for a in sys.argv[1:] if a != "--strict"]
    strict = "--strict" in sys.argv[1:]
    budgets, folder = Path(args[0]), Path(args[1])
    runs = {k: medians(folder / f"{k}.json") for k in ("cpu", "gl", "gl4")}
    rows, over = [], []
    for line in budgets.read_text().splitlines():
        if not line.strip() or line.startswith("#") or line.startswith("figure\t"):
            continue
        figure, run, bench, field, budget, unit = line.split("\t")
        found = runs.get(run, {})
        if bench.startswith("RATIO:"):
            names = bench[len("RATIO:"):]
            cut = names.index("/BM_")
            a, b = names[:cut], names[cut + 1:]
            va, vb = value(found.get(a), field, "ns"), value(found.get(b), field, "ns")
            median = va / vb if va is not None and vb else None
            why = "" if median is not None else "not run"
        else:
            entry = found.get(bench)
            median = value(entry, field, unit)
            why = entry["error"] if entry and "error" in entry else ("" if median is not None
                                                                     else "not run")
        if median is None:
            verdict = "skipped: " + why
        elif budget == "-":
            verdict = "-"
        elif median <= float(budget):
            verdict = "ok"
        else:
            verdict = "OVER"
            over.append(figure)
        shown = f"{median:.3g} {unit}" if median is not None else "-"
        limit = f"{budget} {unit}" if budget != "-" else "-"
        rows.append((figure, limit, shown, verdict))
    width = max(len(r[0]) for r in rows)
    print(f"{'figure':<{width}}  {'budget':>10}  {'median':>12}  verdict")
    for figure, limit, shown, verdict in rows:
        print(f"{figure:<{width}}  {limit:>10}  {shown:>12}  {verdict}")
    if over:
        print(f"bench: {len(over)} over budget: " + "; ".join(over))
    return 1 if strict and over else 0


if __name__ == "__main__":
    sys.exit(main())
