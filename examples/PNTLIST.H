This pointlist is compiled for the demo region.
;S Send your segment updates to the pointlist keeper.
