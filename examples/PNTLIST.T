End of the demo pointlist.
