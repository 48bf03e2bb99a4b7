#!/usr/bin/env python3
"""Writes the bundle's 3D scenes in our scene file format (JSON, see platform/kits/Scene.h).

Sample.scn: the base scene of 3D elements; its root's first child is the camera.
Cube.scn: a cube two units wide with a colour per face.
Pyramid.scn: a square pyramid, its base two units wide, with a colour per face.
Run from any folder: python3 make_scene_assets.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, root):
    with open(os.path.join(HERE, name), "w") as out:
        json.dump({"root": root}, out, indent=1)
        out.write("\n")


def quads_to_triangles(quads):
    triangles = []
    for a, b, c, d in quads:
        triangles += [[a, b, c], [a, c, d]]
    return triangles


write("Sample.scn", {
    "name": "base",
    "children": [
        {"name": "camera", "position": [5, 4, 7],
         "camera": {"projection": "perspective", "fieldOfView": 45, "orthographicScale": 2.2,
                    "zNear": 0.1, "zFar": 100}},
    ],
})

cube_vertices = [[x, y, z] for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]
cube_faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
cube_colours = ["#d83c3c", "#3cb44b", "#4363d8", "#ffe119", "#f58231", "#911eb4"]
write("Cube.scn", {
    "name": "cube",
    "children": [{
        "name": "box", "rotation": [0, 20, 0],
        "mesh": {"vertices": cube_vertices, "triangles": quads_to_triangles(cube_faces),
                 "colors": [colour for colour in cube_colours for _ in range(2)]},
    }],
})

pyramid_vertices = [[-1, -1, -1], [1, -1, -1], [1, -1, 1], [-1, -1, 1], [0, 1.2, 0]]
write("Pyramid.scn", {
    "name": "pyramid",
    "children": [{
        "name": "stone",
        "mesh": {"vertices": pyramid_vertices,
                 "triangles": [[0, 2, 1], [0, 3, 2], [0, 1, 4], [1, 2, 4], [2, 3, 4], [3, 0, 4]],
                 "colors": ["#7f7f7f", "#7f7f7f", "#e6194b", "#3cb44b", "#4363d8", "#ffe119"]},
    }],
})
