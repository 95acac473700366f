#!/usr/bin/python3
"""Writes the three CSV files the grid2xls benchmarks convert, always the same bytes.

usage: make_export_csvs.py FOLDER
  large_numeric.csv   65,535 rows x 20 columns: a header, then 4 text columns of repeated
                      values and 16 numeric ones (small and large integers, fractions)
  unique_texts.csv    20,000 rows x 10 columns of mostly distinct texts, 10 % of them beyond
                      Latin (Greek, Cyrillic, Chinese)
  census_shaped.csv   1,000 rows x 57 columns shaped like the grid after a batch run: the
                      geography code's parts, the area's name, 49 estimates (some of them the
                      service's markers) and the geography fields, codes keeping leading zeros
"""
import csv
import os
import random
import sys

STATES = ["Alabama", "Arizona", "California", "Colorado", "Georgia", "Massachusetts",
          "New Jersey", "New York", "Texas", "Washington"]
COUNTIES = ["Maricopa County", "Orange County", "Los Angeles County", "Cook County",
            "Harris County", "King County", "Barnstable County", "Fulton County",
            "Monmouth County", "Pima County", "Kings County", "Dallas County"]
KINDS = ["tract", "place", "county", "zcta"]
QUALITY = ["exact", "estimated", "imputed"]
NON_LATIN = ["\u0391\u03b8\u03ae\u03bd\u03b1", "\u041c\u043e\u0441\u043a\u0432\u0430",
             "\u5317\u4eac\u5e02", "\u03a0\u03b1\u03c4\u03c1\u03b1",
             "\u041a\u0438\u0435\u0432", "\u4e0a\u6d77"]
WORDS = ["north", "south", "river", "hill", "lake", "park", "valley", "grove", "mill",
         "bridge", "harbor", "spring", "field", "stone", "oak", "pine", "cedar", "maple"]


def write(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as out:
        csv.writer(out, lineterminator="\r\n").writerows(rows)


def large_numeric(rng):
    yield ["state", "county", "kind", "quality"] + [f"value{i}" for i in range(1, 17)]
    for _ in range(65534):
        row = [rng.choice(STATES), rng.choice(COUNTIES), rng.choice(KINDS), rng.choice(QUALITY)]
        for i in range(16):
            if i % 4 == 0:
                row.append(str(rng.randint(0, 999)))
            elif i % 4 == 1:
                row.append(str(rng.randint(1_000_000, 4_000_000_000)))
            elif i % 4 == 2:
                row.append(f"{rng.uniform(0, 100):.2f}")
            else:
                row.append(f"{rng.uniform(-1, 1):.6f}")
        yield row


def unique_texts(rng):
    serial = 0
    for _ in range(20000):
        row = []
        for _ in range(10):
            serial += 1
            if rng.random() < 0.1:
                text = f"{rng.choice(NON_LATIN)} {serial}"
            else:
                text = f"{rng.choice(WORDS)} {rng.choice(WORDS)} {serial:06d}"
            row.append(text)
        yield row


def census_shaped(rng):
    items = [f"B{table:05d}_{n:03d}E" for table, n in
             ((19013 + k // 7, 1 + k % 7) for k in range(49))]
    yield ["sumlev", "year1", "acspgm", "geoid", " Name"] + [f" {i}" for i in items] + \
        ["state", "county", "tract"]
    for k in range(1000):
        state = rng.randint(1, 56)
        county = rng.randint(1, 199)
        tract = rng.randint(100, 999999)
        geoid = f"{state:02d}{county:03d}{tract:06d}"
        name = f"Census Tract {tract / 100:.2f}; {rng.choice(COUNTIES)}; {rng.choice(STATES)}"
        values = []
        for _ in range(49):
            pick = rng.random()
            if pick < 0.03:
                values.append("-6")
            elif pick < 0.05:
                values.append("-1")
            elif pick < 0.6:
                values.append(str(rng.randint(0, 9999)))
            elif pick < 0.9:
                values.append(str(rng.randint(10000, 2_500_000)))
            else:
                values.append(f"{rng.uniform(0, 100):.1f}")
        yield ["140", str(21 + k % 3), "5", geoid, name] + values + \
            [f"{state:02d}", f"{county:03d}", f"{tract:06d}"]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, rows in (("large_numeric.csv", large_numeric),
                       ("unique_texts.csv", unique_texts),
                       ("census_shaped.csv", census_shaped)):
        write(os.path.join(folder, name), rows(random.Random(name)))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
