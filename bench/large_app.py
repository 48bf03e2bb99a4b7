#!/usr/bin/env python3
"""Writes a configuration-service folder with one app of many screens, for launch timing.

    python3 bench/large_app.py FOLDER [SCREENS]

The app (id LARGE<SCREENS>) has three tabs and SCREENS screens of about 2.5 kB each, shaped
like designed menus of 17 rows, as plain themed screens so that every kind is one the program
can make.
"""

import json
import pathlib
import sys


def screen(index, count):
    rows = [{"itemId": f"row{row}", "itemNickname": f"Row {row} of screen {index}",
             "loadScreenWithItemId": f"screen{(index + row + 1) % count}",
             "imageURL": f"https://images.example/menus/{index}/{row}.png"} for row in range(17)]
    return {"itemId": f"screen{index}", "itemType": "OstraViewController", "itemNickname": f"Screen {index}",
            "navBarTitleText": f"Title {index}", "navBarBackgroundColor": "#336699", "backgroundColor": "#FFFFFF",
            "hideNavBar": "false", "childItems": rows}


def main():
    folder = pathlib.Path(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    tabs = [{"itemId": f"tab{tab}", "textLabel": f"Tab {tab}", "homeScreenItemId": f"screen{tab}"} for tab in range(3)]
    configuration = {"Ostra_appConfig": {"Ostra_items": [{
        "itemId": "app", "globalVariables": {"score": {"value": "0"}},
        "Ostra_themes": [{"itemId": "theme", "backgroundColor": "#112233", "navBarBackgroundColor": "#445566"}],
        "Ostra_tabs": tabs,
        "Ostra_screens": [screen(index, count) for index in range(count)]}]}}
    (folder / "apps").mkdir(parents=True, exist_ok=True)
    (folder / "apps" / f"LARGE{count}.json").write_text(json.dumps(configuration))


if __name__ == "__main__":
    main()
