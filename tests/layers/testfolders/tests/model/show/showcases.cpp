// Cases of model/show.
