"""Packs the package as CMake built it (gridmex/ beside this file, with the
compiled extension) into a wheel for this platform; nothing is compiled here."""
from setuptools import setup
from setuptools.dist import Distribution


class BinaryDistribution(Distribution):
    def has_ext_modules(self):  # the extension is prebuilt: a platform wheel
        return True


setup(packages=["gridmex"],
      package_data={"gridmex": ["_gridmex*.so", "help/*.m"]},
      distclass=BinaryDistribution)
