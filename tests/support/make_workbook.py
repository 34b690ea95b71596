#!/usr/bin/python3
"""Writes an .xlsx with openpyxl from a description given as JSON on the command line.

make_workbook.py PATH JSON, JSON a list of sheets, each
  {"name": str, "cells": {"A1": value, ...}, "merges": ["A1:B2", ...],
   "numbers": [rows, columns]}   # "numbers": the cell at (r, c) holds r * 100 + c
"""
import json
import sys

import openpyxl


def main():
    path, description = sys.argv[1], json.loads(sys.argv[2])
    book = openpyxl.Workbook()
    book.remove(book.active)
    for sheet in description:
        page = book.create_sheet(sheet["name"])
        rows, columns = sheet.get("numbers", [0, 0])
        for r in range(rows):
            page.append([r * 100 + c for c in range(columns)])
        for ref, value in sheet.get("cells", {}).items():
            page[ref] = value
        for ref in sheet.get("merges", []):
            page.merge_cells(ref)
    book.save(path)


if __name__ == "__main__":
    main()
