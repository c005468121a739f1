"""The peer of sonvira-template-bench: renders the equivalent Jinja2 template from the same songs.

usage: jinja_render.py DATA.json TEMPLATE.j2 REPETITIONS  -> prints the best seconds per render
"""
import json
import sys
import time

import jinja2


def main():
    data_file, template_file, repetitions = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(data_file, encoding="utf-8") as f:
        data = json.load(f)
    with open(template_file, encoding="utf-8") as f:
        # The history's texts are HTML-escaped already, as in Sonvira's own templates.
        template = jinja2.Environment(autoescape=False).from_string(f.read())
    best = float("inf")
    for _ in range(repetitions):
        start = time.perf_counter()
        template.render(**data)
        best = min(best, time.perf_counter() - start)
    print(f"{best:.9f}")


if __name__ == "__main__":
    main()
